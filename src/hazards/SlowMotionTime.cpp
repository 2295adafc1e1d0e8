/*
 * Switches the game between normal and slow time for a trigger zone. Trigger events and onDisable
 * go through DoSlowmotion and StopSlowmotion, which set playerSlow and leave the actual changes to
 * setSlow. Each frame, update compares playerSlow and isOnce with the pause and death flags;
 * isOnce keeps a handled transition from running again on the next frame.
 */
#include "hazards/SlowMotionTime.hpp"

#include "levelflow/PauseController.hpp"
#include "platform/core/Scene.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerTag.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

namespace {

constexpr float kFixedStepAtScale1 = 0.02f;
constexpr float kSlowPitch = 0.7f;
constexpr const char* kPitchParameter = "SoundsPitch";

void show(const Ref<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->setActive(on);
}

}  // namespace

void setTimeScaleWithStep(Time& time, float scale) {
  time.setTimeScale(scale);
  // Reads the scale back from the time object instead of using the argument, so the step follows
  // the value in force; at 0.05 it is 0.001 s.
  time.setFixedDeltaTime(time.timeScale() * kFixedStepAtScale1);
}

void SlowMotionTime::awake() { sound_ = sceneValuesSound(*this); }

void SlowMotionTime::start() {
  // Both sound objects begin hidden, because a sound plays when its object is shown and a switch
  // shows one while hiding the other.
  show(CameraSlowMotionEffect, false);
  show(sfx_slowmo_on, false);
  show(sfx_slowmo_off, false);
  playerSlow = false;
  isOnce = false;
}

void SlowMotionTime::setPitch(float pitch) {
  if (AudioMixer* m = mixer.get()) m->setFloat(kPitchParameter, pitch);
}

void SlowMotionTime::setSlow(bool slow) {
  if (Pure_FPP_Controller* c = PlayerController.get()) c->Gravity = slow ? slowmo_gravity : game_gravity;
  show(sfx_slowmo_on, slow);
  show(sfx_slowmo_off, !slow);
  show(CameraSlowMotionEffect, slow);
  setTimeScaleWithStep(time(), slow ? slowdownFactor : 1.f);
  setPitch(slow ? kSlowPitch : 1.f);
}

void SlowMotionTime::DoSlowmotion() {
  if (!sound_) return;
  playerSlow = true;
  setSlow(true);
}

void SlowMotionTime::StopSlowmotion() {
  if (!sound_) return;
  playerSlow = false;
  setSlow(false);
}

void SlowMotionTime::update() {
  PauseController* pause = gamePause.get();
  PlayerHealth* health = playerHealth.get();
  if (!sound_ || !pause || !health) return;
  // Pausing in slow motion: the pause screen runs at normal speed and pitch.
  if (pause->isPaused && playerSlow && !isOnce) {
    setSlow(false);  // playerSlow stays set: resuming comes back here
    // Must follow setSlow, which has just written time scale 1; the pause needs the last word to
    // hold it at 0.
    pause->PauseLevel();
    isOnce = true;
  }
  if (!pause->isPaused && playerSlow && isOnce) {
    pause->ResumeLevel();
    // Slow motion is set after ResumeLevel so that its time scale and pitch are the last ones
    // written.
    DoSlowmotion();
    isOnce = false;
  }
  // Dying in slow motion: the death plays at normal speed.
  if (health->isPlayerDie && playerSlow && !isOnce) {
    // Clears playerSlow as well, unlike the pause branch, so update finds nothing to resume until
    // the zone is entered again.
    StopSlowmotion();
    isOnce = true;
  }
}

void SlowMotionTime::onDisable() { StopSlowmotion(); }

void SlowMotionTime::onTriggerEnter(Component& other) {
  if (!other.object().compareTag(playerTag())) return;
  playerSlow = true;
  DoSlowmotion();
}

void SlowMotionTime::onTriggerExit(Component& other) {
  if (!other.object().compareTag(playerTag())) return;
  playerSlow = false;
  StopSlowmotion();
}

void SlowMotionTime::checkValues(std::vector<FieldProblem>& out) const {
  // Looks for the parameter only when a mixer is set; an unset one is covered by the field being
  // required.
  if (AudioMixer* m = mixer.get(); m && !m->getFloat(kPitchParameter))
    out.push_back(
        {"mixer", "\"" + mixer.path() + "\" exposes no \"SoundsPitch\" (add that parameter, driving a pitch)"});
}

void SlowMotionTime::reflect(TypeBuilder<SlowMotionTime>& t) {
  using S = SlowMotionTime;
  t.field("slowdownFactor", &S::slowdownFactor)
      .field("mixer", &S::mixer)
      .required()
      .field("CameraSlowMotionEffect", &S::CameraSlowMotionEffect)
      .required()
      .field("PlayerController", &S::PlayerController)
      .required()
      .state("game_gravity", &S::game_gravity)
      .state("slowmo_gravity", &S::slowmo_gravity)
      .field("sfx_slowmo_on", &S::sfx_slowmo_on)
      .required()
      .field("sfx_slowmo_off", &S::sfx_slowmo_off)
      .required()
      .field("gamePause", &S::gamePause)
      .required()
      .field("playerHealth", &S::playerHealth)
      .required()
      .state("playerSlow", &S::playerSlow)
      .state("isOnce", &S::isOnce)
      .op("DoSlowmotion", &S::DoSlowmotion)
      .op("StopSlowmotion", &S::StopSlowmotion)
      .check(&S::checkValues);
}

}  // namespace vl
