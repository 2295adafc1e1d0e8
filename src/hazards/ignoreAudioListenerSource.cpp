/*
 * Finds the AudioSource on its own object at start and sets ignoreListenerPause on it.
 */
#include "hazards/ignoreAudioListenerSource.hpp"

#include "platform/audio/AudioSource.hpp"

namespace vl {

void ignoreAudioListenerSource::start() {
  asource = getComponent<AudioSource>();
  // Without a source, sceneValuesSound is called only for its report; the result is dropped.
  if (AudioSource* source = asource.get())
    source->ignoreListenerPause = true;
  else
    sceneValuesSound(*this);
}

void ignoreAudioListenerSource::reflect(TypeBuilder<ignoreAudioListenerSource>& t) {
  t.needs<AudioSource>().state("asource", &ignoreAudioListenerSource::asource);
}

}  // namespace vl
