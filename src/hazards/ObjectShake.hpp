#pragma once
// A shaking object: GetShake (bound in the scene) plays the shake sound and
// starts a shake unless one is running. While it runs, every frame puts the
// object at a random point around where it began, within the current
// strength, tilts it by random amounts, and lowers the strength by
// shake_decay: per frame, not per second, so the defaults shake for 150
// frames. The object is left where the last shaken frame put it. With the
// player's shake switched off (RenderSettings::shake) the sound plays and the
// shake runs its frames, but the object holds still.

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class ObjectShake : public Component {
 public:
  /// Starting strength of a shake; default 0.3, units.
  float shake_intensity = 0.3f;
  /// Strength lost per frame; default 0.002, units.
  float shake_decay = 0.002f;
  /// Plays the shake sound; set in the scene.
  Ref<AudioSource> SoundSource;
  /// The shake sound; set in the scene.
  Asset<AudioClip> ShakeSound;

  /// Starts a shake unless one is running.
  void GetShake();

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<ObjectShake>& t);

 private:
  /// Current strength; the object shakes while it is above 0.
  float temp_shake_intensity = 0;
  /// Local placement when the shake began.
  Vec3 originPosition{0};
  Quat originRotation{1, 0, 0, 0};
  bool idle_ = false;  // no sound source: GetShake does nothing
};

}  // namespace vl
