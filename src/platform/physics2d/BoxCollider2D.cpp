/*
 * Turns a box's size and offset, both scaled by its object, into a box on the given body. A scaled
 * size that addBox would refuse is reported and replaced first.
 */
#include "platform/physics2d/BoxCollider2D.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {
/// What a size that is not positive becomes, in metres.
constexpr float kSmallest = 0.01f;
}  // namespace

ColliderId2D BoxCollider2D::addTo(PhysicsWorld2D& world, BodyId2D body, Vec2 scale) const {
  Vec2 scaled = glm::abs(size * scale);
  // The test is negated so that NaN, which fails every comparison, lands here too. Size (2, 1)
  // with scale (-3, 0) gives (6, 0), which becomes (6, 0.01): a good side is kept.
  if (!(scaled.x > 0.f && scaled.y > 0.f && std::isfinite(scaled.x) && std::isfinite(scaled.y))) {
    reportBadField("size", "must be positive and finite after the object's scale, got (" + numberText(scaled.x) + ", " +
                               numberText(scaled.y) + "); using at least " + numberText(kSmallest) + " m");
    scaled = {std::isfinite(scaled.x) ? std::max(scaled.x, kSmallest) : kSmallest,
              std::isfinite(scaled.y) ? std::max(scaled.y, kSmallest) : kSmallest};
  }
  return world.addBox(body, {.size = scaled,
                             .offset = offset * scale,
                             .density = density,
                             .friction = friction,
                             .restitution = bounciness,
                             .isTrigger = isTrigger});
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
  t.field("size", &BoxCollider2D::size).range(Range::above(0).orElse(0.01)).inherit<Collider2D>();
}

}  // namespace vl
