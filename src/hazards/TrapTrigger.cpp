/*
 * Looks up the tagged player's health once at start and calls Die on it when a player-tagged
 * collider enters, unless isPlayerDie is set.
 */
#include "hazards/TrapTrigger.hpp"

#include "platform/core/Scene.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void TrapTrigger::start() {
  // The vl:: is needed because the member PlayerHealth hides the class name here.
  if (Object* player = scene().findWithTag("Player")) PlayerHealth = player->getComponent<vl::PlayerHealth>();
}

void TrapTrigger::onTriggerEnter(Component& other) {
  if (!other.object().compareTag(playerTag())) return;
  if (!PlayerHealth->isPlayerDie) PlayerHealth->Die();
}

void TrapTrigger::reflect(TypeBuilder<TrapTrigger>& t) { t.state("PlayerHealth", &TrapTrigger::PlayerHealth); }

}  // namespace vl
