#include "hazards/SlowMotionTime.hpp"

#include "levelflow/PauseController.hpp"
#include "platform/core/Scene.hpp"
#include "player/PlayerHealth.hpp"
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
  time.setFixedDeltaTime(time.timeScale() * kFixedStepAtScale1);
}

void SlowMotionTime::awake() { sound_ = sceneValuesSound(*this); }

void SlowMotionTime::start() {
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
    pause->PauseLevel();
    isOnce = true;
  }
  if (!pause->isPaused && playerSlow && isOnce) {
    pause->ResumeLevel();
    DoSlowmotion();
    isOnce = false;
  }
  // Dying in slow motion: the death plays at normal speed.
  if (health->isPlayerDie && playerSlow && !isOnce) {
    StopSlowmotion();
    isOnce = true;
  }
}

void SlowMotionTime::onDisable() { StopSlowmotion(); }

void SlowMotionTime::onTriggerEnter(Component& other) {
  if (!other.object().compareTag("Player")) return;
  playerSlow = true;
  DoSlowmotion();
}

void SlowMotionTime::onTriggerExit(Component& other) {
  if (!other.object().compareTag("Player")) return;
  playerSlow = false;
  StopSlowmotion();
}

void SlowMotionTime::checkValues(std::vector<FieldProblem>& out) const {
  auto need = [&](bool set, const char* field, const char* what) {
    if (!set) out.push_back({field, std::string("not set; ") + what});
  };
  need(bool(mixer), "mixer", "slow motion pitches its \"SoundsPitch\" down (set the level's mixer, audio/Mixer.json)");
  if (AudioMixer* m = mixer.get(); m && !m->getFloat(kPitchParameter))
    out.push_back({"mixer", "\"" + mixer.path() + "\" exposes no \"SoundsPitch\" parameter (add one driving a pitch)"});
  need(bool(CameraSlowMotionEffect), "CameraSlowMotionEffect",
       "the zone shows this object while slow (set the camera effect's object)");
  need(bool(PlayerController), "PlayerController",
       "the zone lowers its Gravity (set the player's Pure_FPP_Controller)");
  need(bool(sfx_slowmo_on), "sfx_slowmo_on", "shown when slow motion starts (set the start sound's object)");
  need(bool(sfx_slowmo_off), "sfx_slowmo_off", "shown when slow motion ends (set the end sound's object)");
  need(bool(gamePause), "gamePause", "the zone follows the pause (set the level's PauseController)");
  need(bool(playerHealth), "playerHealth", "a death ends slow motion (set the player's PlayerHealth)");
}

void SlowMotionTime::reflect(TypeBuilder<SlowMotionTime>& t) {
  using S = SlowMotionTime;
  t.field("slowdownFactor", &S::slowdownFactor)
      .field("mixer", &S::mixer)
      .field("CameraSlowMotionEffect", &S::CameraSlowMotionEffect)
      .field("PlayerController", &S::PlayerController)
      .state("game_gravity", &S::game_gravity)
      .state("slowmo_gravity", &S::slowmo_gravity)
      .field("sfx_slowmo_on", &S::sfx_slowmo_on)
      .field("sfx_slowmo_off", &S::sfx_slowmo_off)
      .field("gamePause", &S::gamePause)
      .field("playerHealth", &S::playerHealth)
      .state("playerSlow", &S::playerSlow)
      .state("isOnce", &S::isOnce)
      .op("DoSlowmotion", &S::DoSlowmotion)
      .op("StopSlowmotion", &S::StopSlowmotion)
      .check(&S::checkValues);
}

}  // namespace vl
