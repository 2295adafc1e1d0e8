/*
 * Restarts a clip on its source when the player's collider enters the trigger; the result of
 * awake's scene check decides whether an entry is heard or only logged.
 */
#include "hazards/SoundTrigger.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/log.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void SoundTrigger::awake() { sound_ = sceneValuesSound(*this); }

void SoundTrigger::onTriggerEnter(Component& other) {
  if (!other.object().compareTag(playerTag())) return;
  log().info("JUMP");
  AudioSource* source = SoundSource.get();
  if (!sound_ || !source) return;
  source->stop();
  // Assigned on every entry, so this clip plays even if the source was given another in between.
  source->setClip(TrampolineSound);
  source->play();
}

void SoundTrigger::reflect(TypeBuilder<SoundTrigger>& t) {
  t.field("SoundSource", &SoundTrigger::SoundSource)
      .required()
      .field("TrampolineSound", &SoundTrigger::TrampolineSound);
}

}  // namespace vl
