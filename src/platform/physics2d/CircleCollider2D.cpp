/*
 * Turns a radius and an offset, scaled by the object, into a circle on the given body, replacing a
 * scaled radius that addCircle would refuse.
 */
#include "platform/physics2d/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {
/// What a radius that is not positive becomes, in metres.
constexpr float kSmallest = 0.005f;
}  // namespace

ColliderId2D CircleCollider2D::addTo(PhysicsWorld2D& world, BodyId2D body, Vec2 scale) const {
  // A circle cannot be stretched on one axis, so the larger scale counts: radius 0.5 with scale
  // (2, -3) gives 1.5.
  float scaled = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  // Negated so that a NaN radius is caught as well.
  if (!(scaled > 0.f && std::isfinite(scaled))) {
    reportBadField("radius", "must be positive and finite after the object's scale, got " + numberText(scaled) +
                                 "; using " + numberText(kSmallest) + " m");
    scaled = kSmallest;
  }
  return world.addCircle(body, {.radius = scaled,
                                .offset = offset * scale,
                                .density = density,
                                .friction = friction,
                                .restitution = bounciness,
                                .isTrigger = isTrigger});
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
  t.field("radius", &CircleCollider2D::radius).range(Range::above(0).orElse(0.005)).inherit<Collider2D>();
}

}  // namespace vl
