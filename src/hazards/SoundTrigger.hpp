#pragma once
// A trampoline's sound: when a collider tagged "Player" enters the trigger
// volume, it logs "JUMP" and restarts the bounce sound from its beginning,
// so a second bounce cuts the first.

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class SoundTrigger : public Component {
 public:
  /// Plays the bounce sound; set in the scene.
  Ref<AudioSource> SoundSource;
  /// The bounce sound; set in the scene.
  Asset<AudioClip> TrampolineSound;

  void awake() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<SoundTrigger>& t);

 private:
  bool sound_ = true;  // false: no source, the bounce is silent (logged once)
};

}  // namespace vl
