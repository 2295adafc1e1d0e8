/*
 * Draws one track when the scene starts and hands it to the audio source, unless the source is
 * missing, plays by itself, or there are no tracks.
 */
#include "levelflow/LevelMusicController.hpp"

#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void LevelMusicController::start() {
  AudioSource* source = audio.get();
  if (!source || source->playOnAwake || soundtrack.empty()) return;
  // The index is used unchecked below, so it must stay within 0 to size − 1.
  i = engine().random().range(0, int(soundtrack.size()));
  source->setClip(soundtrack[std::size_t(i)]);
  source->play();
}

void LevelMusicController::reflect(TypeBuilder<LevelMusicController>& t) {
  t.field("soundtrack", &LevelMusicController::soundtrack)
      .field("audio", &LevelMusicController::audio)
      .state("i", &LevelMusicController::i);
}

}  // namespace vl
