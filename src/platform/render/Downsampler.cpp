/*
 * Compares each frame's camera placement with the one before and picks the moving or the still
 * render scale from the difference. The constructor and both setters store scales through
 * assign(), so a held scale stays between kMinScale and kMaxScale.
 */
#include "platform/render/Downsampler.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.hpp"

namespace vl {

Downsampler::Downsampler(const DownsamplerDef& def)
    : moving_(kMaxScale), still_(kMaxScale), moveThreshold_(def.moveThreshold), turnThreshold_(def.turnThreshold) {
  // Both scales already hold kMaxScale here, so a NaN in the definition leaves full resolution.
  assign(moving_, def.movingRenderScale);
  assign(still_, def.stillRenderScale);
}

bool Downsampler::assign(float& held, float value) {
  // A stored setting that is not a number leaves the scale as it was rather
  // than reaching the renderer.
  if (std::isnan(value)) return false;
  float limited = std::clamp(value, kMinScale, kMaxScale);
  if (limited == held) return false;
  held = limited;
  return true;
}

bool Downsampler::setMovingRenderScale(float scale) { return assign(moving_, scale); }

bool Downsampler::setStillRenderScale(float scale) { return assign(still_, scale); }

float Downsampler::update(Vec3 position, Quat rotation) {
  if (havePrevious_) {
    float travel = glm::length(position - lastPosition_);
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the dot product just above 1, where acos would give NaN.
    float d = std::min(1.f, std::fabs(glm::dot(glm::normalize(lastRotation_), glm::normalize(rotation))));
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees from acos, so a
    // turn of 90.
    float turn = glm::degrees(2.f * std::acos(d));
    cameraMoving_ = travel > moveThreshold_ || turn > turnThreshold_;
  }
  havePrevious_ = true;
  lastPosition_ = position;
  lastRotation_ = rotation;
  return renderScale();
}

void Downsampler::drive(Renderer& renderer, Vec3 position, Quat rotation) {
  renderer.setRenderScale(update(position, rotation));
}

}  // namespace vl
