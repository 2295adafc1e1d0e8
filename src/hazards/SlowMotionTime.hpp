#pragma once
// A slow-motion zone: while the player is inside its trigger volume, game time
// runs at slowdownFactor (a twentieth) with the fixed step following it (so
// the physics keeps 50 steps per real second), the player falls with a lower
// gravity, the "SoundsPitch" of the mixer drops to 0.7, the camera effect
// shows, and a sound object marks the start and another the end. Pausing
// inside the zone gives the pause screen normal pitch; resuming goes back to
// slow motion; dying inside ends it. Hiding or unloading the zone ends it.
//
//   state             playerSlow  isOnce  time scale       left by
//   idle              false       false   1                entering: slow
//   slow              true        false   slowdownFactor   leaving, the stop volume: idle;
//                                                          pause: paused in slow; death: stopped by death
//   paused in slow    true        true    0                resuming: slow
//   stopped by death  false       true    1                entering again: slow (with one more
//                                                          ResumeLevel of the pause controller)

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class PauseController;
class PlayerHealth;
class Pure_FPP_Controller;

/// Sets the time scale and, after it, the fixed step to scale × 0.02 s, which
/// keeps the physics at 50 steps per real second.
void setTimeScaleWithStep(Time& time, float scale);

class SlowMotionTime : public Component {
 public:
  /// Time scale while slow; default 0.05.
  float slowdownFactor = 0.05f;
  /// The mixer whose exposed "SoundsPitch" drops to 0.7 while slow; scene, required.
  Asset<AudioMixer> mixer;
  /// Camera effect shown while slow; scene, required.
  Ref<Object> CameraSlowMotionEffect;
  /// The player's movement controller; its Gravity is written; scene, required.
  Ref<Pure_FPP_Controller> PlayerController;
  /// Shown when slow motion starts (its sound plays as it is shown); scene, required.
  Ref<Object> sfx_slowmo_on;
  /// Shown when slow motion ends; scene, required.
  Ref<Object> sfx_slowmo_off;
  /// The level's pause controller; scene, required.
  Ref<PauseController> gamePause;
  /// The player's death-and-respawn component; scene, required.
  Ref<PlayerHealth> playerHealth;

  /// Starts slow motion: gravity 0.3, the on-sound and the effect shown, time
  /// scale slowdownFactor, "SoundsPitch" 0.7.
  void DoSlowmotion();
  /// Ends slow motion: gravity 0.8 (whatever it was before), the off-sound
  /// shown, the effect hidden, time scale 1, "SoundsPitch" 1.
  void StopSlowmotion();

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerEnter(Component& other) override;
  void onTriggerExit(Component& other) override;

  static void reflect(TypeBuilder<SlowMotionTime>& t);

 private:
  void setPitch(float pitch);
  /// Gravity, the sound objects, the effect, time scale and pitch, slow or normal.
  void setSlow(bool slow);
  void checkValues(std::vector<FieldProblem>& out) const;

  /// Controller gravity written when slow motion ends; fixed.
  float game_gravity = 0.8f;
  /// Controller gravity written when slow motion starts; fixed.
  float slowmo_gravity = 0.3f;
  /// Slow motion is on because of this zone.
  bool playerSlow = false;
  /// The pause or death transition has been handled.
  bool isOnce = false;
  bool sound_ = false;
};

}  // namespace vl
