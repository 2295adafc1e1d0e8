/*
 * Keeps the public scale fields and the values held by the Downsampler in step. Numbers written
 * straight into a field are taken up by sync(), which runs on awake and again before each drive(),
 * so the renderer receives limited scales.
 */
#include "platform/render/DownsamplingEffect.hpp"

namespace vl {

bool DownsamplingEffect::setMovingRenderScale(float scale) {
  bool changed = downsampler_.setMovingRenderScale(scale);
  // Copying back even when nothing changed corrects the field: a requested 3 shows as 1.
  movingRenderScale = downsampler_.movingRenderScale();
  return changed;
}

bool DownsamplingEffect::setStillRenderScale(float scale) {
  bool changed = downsampler_.setStillRenderScale(scale);
  stillRenderScale = downsampler_.stillRenderScale();
  return changed;
}

void DownsamplingEffect::sync() {
  // NaN differs from every number, so it reaches the setter too, which puts the held scale back
  // into the field.
  if (movingRenderScale != downsampler_.movingRenderScale()) setMovingRenderScale(movingRenderScale);
  if (stillRenderScale != downsampler_.stillRenderScale()) setStillRenderScale(stillRenderScale);
}

void DownsamplingEffect::awake() { sync(); }

void DownsamplingEffect::drive(Renderer& renderer, Vec3 cameraPosition, Quat cameraRotation) {
  sync();
  downsampler_.drive(renderer, cameraPosition, cameraRotation);
}

void DownsamplingEffect::reflect(TypeBuilder<DownsamplingEffect>& t) {
  t.field("movingRenderScale", &DownsamplingEffect::movingRenderScale)
      .range(Range::between(0.1, 1))
      .field("stillRenderScale", &DownsamplingEffect::stillRenderScale)
      .range(Range::between(0.1, 1))
      .property("renderScale", &DownsamplingEffect::renderScale);
}

}  // namespace vl
