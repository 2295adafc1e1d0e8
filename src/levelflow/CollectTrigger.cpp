/*
 * Turns the player's first contact with a trigger volume into one count on the level's statistics,
 * then deactivates the object.
 */
#include "levelflow/CollectTrigger.hpp"

#include "levelflow/GameMode_statistics.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/log.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void CollectTrigger::onTriggerEnter(Component& other) {
  if (!other.object().compareTag(playerTag()) || collected) return;
  // Set before the calls below, so an entry that arrives during or after them stops at the guard.
  collected = true;
  if (GameMode_statistics* stats = gmStats.get())
    stats->SetCounterCollectObject();
  else
    logSceneProblem(*this, "gmStats", "not set; point it at the level's GameMode_statistics");
  if (AudioSource* sound = collectSound.get()) sound->play();
  object().setActive(false);
}

void CollectTrigger::reflect(TypeBuilder<CollectTrigger>& t) {
  t.field("gmStats", &CollectTrigger::gmStats)
      .field("collectSound", &CollectTrigger::collectSound)
      .state("collected", &CollectTrigger::collected);
}

}  // namespace vl
