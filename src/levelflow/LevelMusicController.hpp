#pragma once
// Picks one of the level's soundtracks at random when the scene starts and
// plays it once (it loops only if the source is set to loop). A source set to
// play by itself is left alone: the scene's own clip plays.

#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class LevelMusicController : public Component {
 public:
  /// Candidate tracks; empty: nothing plays.
  std::vector<Asset<AudioClip>> soundtrack;
  /// The level's music source; scene.
  Ref<AudioSource> audio;

  void start() override;

  static void reflect(TypeBuilder<LevelMusicController>& t);

 private:
  int i = 0;
};

}  // namespace vl
