#pragma once
// A sound that plays rarely: each time its object is switched on (the scene
// starting with it shown included) it draws a whole number 0…99 and plays its
// source on a 50 or a 1, so on 2 switch-ons in 100 on average.

#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class RandomPlayAudio : public Component {
 public:
  /// The sound to play; set in the scene.
  Ref<AudioSource> audio;

  void awake() override;
  void onEnable() override;

  static void reflect(TypeBuilder<RandomPlayAudio>& t);

 private:
  /// The last number drawn.
  int i = 0;
};

}  // namespace vl
