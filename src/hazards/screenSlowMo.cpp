/*
 * Holds game time and the player's gravity at their slow values by writing them again every frame.
 * start and update go through DoSlowmotion, onDisable and onTriggerExit through StopSlowmotion;
 * both do nothing when the scene values failed their check in awake.
 */
#include "hazards/screenSlowMo.hpp"

#include "hazards/SlowMotionTime.hpp"
#include "levelflow/PauseController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerTag.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

void screenSlowMo::awake() { sound_ = sceneValuesSound(*this); }

void screenSlowMo::start() {
  playerSlow = false;
  isOnce = false;
  DoSlowmotion();
}

void screenSlowMo::DoSlowmotion() {
  if (!sound_) return;
  playerSlow = true;
  if (Pure_FPP_Controller* c = PlayerController.get()) c->Gravity = slowmo_gravity;
  setTimeScaleWithStep(time(), slowdownFactor);
}

// Writes fixed values, not ones saved beforehand, so a different time scale or gravity set earlier
// is not restored.
void screenSlowMo::StopSlowmotion() {
  if (!sound_) return;
  playerSlow = false;
  if (Pure_FPP_Controller* c = PlayerController.get()) c->Gravity = game_gravity;
  setTimeScaleWithStep(time(), 1.f);
}

// Does not look at playerSlow, so a StopSlowmotion call made while the component stays enabled
// lasts only until the next update.
void screenSlowMo::update() { DoSlowmotion(); }

void screenSlowMo::onDisable() { StopSlowmotion(); }

void screenSlowMo::onTriggerExit(Component& other) {
  if (other.object().compareTag(playerTag())) StopSlowmotion();
}

void screenSlowMo::reflect(TypeBuilder<screenSlowMo>& t) {
  using S = screenSlowMo;
  t.field("slowdownFactor", &S::slowdownFactor)
      .field("PlayerController", &S::PlayerController)
      .required()
      .state("game_gravity", &S::game_gravity)
      .state("slowmo_gravity", &S::slowmo_gravity)
      .field("gamePause", &S::gamePause)
      .field("playerHealth", &S::playerHealth)
      .state("playerSlow", &S::playerSlow)
      .state("isOnce", &S::isOnce)
      .op("DoSlowmotion", &S::DoSlowmotion)
      .op("StopSlowmotion", &S::StopSlowmotion);
}

}  // namespace vl
