#include "hazards/ObjectShake.hpp"

#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSettings.hpp"

namespace vl {

void ObjectShake::start() { idle_ = !sceneValuesSound(*this); }

void ObjectShake::GetShake() {
  if (temp_shake_intensity > 0 || idle_ || !SoundSource) return;
  SoundSource->setClip(ShakeSound);
  SoundSource->play();
  originPosition = object().localPosition();
  originRotation = object().localRotation();
  temp_shake_intensity = shake_intensity;
}

void ObjectShake::update() {
  if (temp_shake_intensity <= 0) return;
  const float s = temp_shake_intensity;
  Random& random = engine().random();
  // Drawn one after the other: the order of the draws is part of the run,
  // and they are drawn with the player's shake switched off too, so the run
  // goes the same either way; the object then holds still where it began.
  const Vec3 offset = random.insideUnitSphere() * s;
  const float r1 = random.range(-s, s);
  const float r2 = random.range(-s, s);
  const float r3 = random.range(-s, s);
  const float r4 = random.range(-s, s);
  Quat q = originRotation;
  q.x += 0.2f * r1;
  q.y += 0.2f * r2;
  q.z += 0.2f * r3;
  q.w += 0.2f * r4;
  temp_shake_intensity -= shake_decay;
  if (!RenderSettings::shake) return;
  object().setLocalPosition(originPosition + offset);
  object().setLocalRotation(q);  // normalised there
}

void ObjectShake::reflect(TypeBuilder<ObjectShake>& t) {
  t.field("shake_intensity", &ObjectShake::shake_intensity)
      .field("shake_decay", &ObjectShake::shake_decay)
      .state("temp_shake_intensity", &ObjectShake::temp_shake_intensity)
      .state("originPosition", &ObjectShake::originPosition)
      .state("originRotation", &ObjectShake::originRotation)
      .field("SoundSource", &ObjectShake::SoundSource)
      .required()
      .field("ShakeSound", &ObjectShake::ShakeSound)
      .op("GetShake", &ObjectShake::GetShake);
}

}  // namespace vl
