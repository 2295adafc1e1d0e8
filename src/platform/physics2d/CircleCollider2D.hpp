#pragma once
// A circle-shaped 2D collider.

#include "platform/physics2d/Collider2D.hpp"

namespace vl {

/// A circle collider on the body of its object (a static one when the object
/// has no Rigidbody2D).
class CircleCollider2D : public Collider2D {
 public:
  /// Radius in metres before the object's scale (the larger of x and y), > 0. Default 0.5.
  float radius = 0.5f;

  static void reflect(TypeBuilder<CircleCollider2D>& t);

 private:
  ColliderId2D addTo(PhysicsWorld2D& world, BodyId2D body, Vec2 scale) const override;
};

}  // namespace vl
