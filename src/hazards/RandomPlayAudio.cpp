/*
 * Makes a sound an occasional event by drawing afresh on each enable; awake runs the scene check
 * but keeps no result, so onEnable tests the source itself.
 */
#include "hazards/RandomPlayAudio.hpp"

#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void RandomPlayAudio::awake() { sceneValuesSound(*this); }

void RandomPlayAudio::onEnable() {
  i = engine().random().range(0, 100);
  if (i != 50 && i != 1) return;
  if (AudioSource* source = audio.get()) source->play();
}

void RandomPlayAudio::reflect(TypeBuilder<RandomPlayAudio>& t) {
  t.field("audio", &RandomPlayAudio::audio).required().state("i", &RandomPlayAudio::i);
}

}  // namespace vl
