/*
 * Hands one music source over from an opening clip to a looping one by polling it each frame.
 */
#include "levelflow/IntroCutscene.hpp"

#include "platform/audio/AudioSource.hpp"

namespace vl {

void IntroCutscene::start() {
  AudioSource* source = audioSource.get();
  if (!source) return;
  // Setting the clip the source already plays keeps it playing.
  if (!(source->clip == intro_open)) source->setClip(intro_open);
  // A looping opening would keep isPlaying() true, and update() would never change over.
  source->loop = false;
}

void IntroCutscene::update() {
  AudioSource* source = audioSource.get();
  // Also returns early while the loop clip plays.
  if (!source || source->isPlaying()) return;
  source->setClip(intro_loop);
  source->play();
  source->loop = true;
}

void IntroCutscene::reflect(TypeBuilder<IntroCutscene>& t) {
  t.field("intro_open", &IntroCutscene::intro_open)
      .field("intro_loop", &IntroCutscene::intro_loop)
      .field("audioSource", &IntroCutscene::audioSource);
}

}  // namespace vl
