/*
 * Raises the lava, kills the player on contact and restarts after a respawn, all steered by
 * isStopMove. start sets that flag and schedules the launch that clears it; update moves the lava
 * first and then adjusts the flag, so a stop takes effect in the next frame's move. sound_ gates
 * both update and the trigger.
 */
#include "hazards/LavaMoveUp.hpp"

#include "levelflow/EndLevelTrigger.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

namespace {
constexpr float kStartDelay = 1.f;
}

void LavaMoveUp::awake() { sound_ = sceneValuesSound(*this); }

void LavaMoveUp::start() {
  isStopMove = true;
  startPosLava = object().position();
  if (Object* player = scene().findWithTag("Player")) PlayerHealth = player->getComponent<vl::PlayerHealth>();
  if (sound_ && !PlayerHealth) {
    logSceneProblem(*this, "", "no shown object tagged \"Player\" carries a PlayerHealth; LavaMoveUp does nothing");
    sound_ = false;
  }
  invoke("firstLaunchLevel", kStartDelay);
}

void LavaMoveUp::firstLaunchLevel() { isStopMove = false; }

void LavaMoveUp::update() {
  vl::PlayerHealth* health = PlayerHealth.get();
  EndLevelTrigger* finish = endLvlTrigger.get();
  if (!sound_ || !health || !finish) return;
  Object& lava = object();
  // With speedMove 2 and a frame of 0.5 s the lava rises 1 unit.
  if (!isStopMove) lava.setPosition(lava.position() + Vec3(0, 1, 0) * time().deltaTime() * speedMove);
  if (health->isPlayerDie) isStopMove = true;
  // Needs the flag set just above: only a stopped lava is put back, and clearing the flag lets it
  // rise from the next frame on.
  if (isStopMove && health->isLiveActive) {
    lava.setPosition(startPosLava);
    isStopMove = false;
  }
  // Comes last so that a finished level wins over the restart just above.
  if (finish->isLevelEnd) isStopMove = true;
}

void LavaMoveUp::onTriggerEnter(Component& other) {
  vl::PlayerHealth* health = PlayerHealth.get();
  if (!sound_ || !health || !other.object().compareTag(playerTag())) return;
  // Further contacts while the player is dead must not call Die again.
  if (health->isPlayerDie) return;
  health->Die();
  isStopMove = true;
}

void LavaMoveUp::reflect(TypeBuilder<LavaMoveUp>& t) {
  using L = LavaMoveUp;
  t.state("PlayerHealth", &L::PlayerHealth)
      .field("endLvlTrigger", &L::endLvlTrigger)
      .required()
      .state("startPosLava", &L::startPosLava)
      .field("speedMove", &L::speedMove)
      .state("isStopMove", &L::isStopMove)
      .op("firstLaunchLevel", &L::firstLaunchLevel);
}

}  // namespace vl
