/*
 * Moves the object a share of the way to its target each frame, unless the check made once in
 * start left it idle.
 */
#include "hazards/LerpTransformObject.hpp"

#include <algorithm>

#include "platform/core/Time.hpp"

namespace vl {

void LerpTransformObject::start() { idle_ = !sceneValuesSound(*this); }

void LerpTransformObject::update() {
  Object* target = myTargetPosition.get();
  if (idle_ || !target) return;
  // With speed 2 and a 0.1 s frame t is 0.2, so a gap of 10 shrinks to 8; the upper clamp keeps a
  // long frame from overshooting.
  const float t = std::clamp(speed * time().deltaTime(), 0.f, 1.f);
  const Vec3 p = object().position();
  object().setPosition(p + (target->position() - p) * t);
}

void LerpTransformObject::reflect(TypeBuilder<LerpTransformObject>& t) {
  // Private in the design, but the scene gives both their values.
  t.field("myTargetPosition", &LerpTransformObject::myTargetPosition)
      .required()
      .field("speed", &LerpTransformObject::speed);
}

}  // namespace vl
