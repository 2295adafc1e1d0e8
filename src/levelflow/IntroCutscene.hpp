#pragma once
// Intro music: the opening clip once, then the loop clip for ever. The scene's
// source starts the opening clip itself (it plays when shown); from the first
// frame in which it is no longer playing, the loop clip plays, looping.

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class IntroCutscene : public Component {
 public:
  /// The opening part, played once.
  Asset<AudioClip> intro_open;
  /// The part played in a loop after the opening.
  Asset<AudioClip> intro_loop;
  /// The source that plays both; scene.
  Ref<AudioSource> audioSource;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<IntroCutscene>& t);
};

}  // namespace vl
