/*
 * Moves an object around a recorded rest position until a countdown runs out, then holds it there.
 */
#include "platform/packages/CameraShake.hpp"

#include "platform/app_services/Random.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSettings.hpp"

namespace vl {

void CameraShake::onEnable() { originalPos_ = object().localPosition(); }

void CameraShake::update() {
  if (shakeDuration > 0) {
    // Drawn with the shake switched off too, so a run goes the same either way.
    const Vec3 offset = engine().random().insideUnitSphere() * shakeAmount;
    // The offset is added to the recorded position, not the current one, so offsets never add up
    // and the object cannot drift.
    object().setLocalPosition(RenderSettings::shake ? originalPos_ + offset : originalPos_);
    // With a duration of 1 and a decreaseFactor of 2, the shake lasts half a second of game time.
    shakeDuration -= time().deltaTime() * decreaseFactor;
  } else {
    // The last countdown step can land below 0; this brings it back to exactly 0.
    shakeDuration = 0;
    object().setLocalPosition(originalPos_);
  }
}

void CameraShake::ResetPosition() { object().setLocalPosition(originalPos_); }

void CameraShake::reflect(TypeBuilder<CameraShake>& t) {
  t.field("shakeDuration", &CameraShake::shakeDuration)
      .range(Range::atLeast(0))
      .field("shakeAmount", &CameraShake::shakeAmount)
      .range(Range::atLeast(0))
      .field("decreaseFactor", &CameraShake::decreaseFactor)
      .range(Range::atLeast(0))
      .state("originalPos", &CameraShake::originalPos_)
      .op("ResetPosition", &CameraShake::ResetPosition);
}

}  // namespace vl
