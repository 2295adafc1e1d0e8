#pragma once
// A box-shaped 2D collider, axis-aligned in its object's frame.

#include "platform/physics2d/Collider2D.hpp"

namespace vl {

/// A box collider on the body of its object (a static one when the object
/// has no Rigidbody2D).
class BoxCollider2D : public Collider2D {
 public:
  /// Full width and height in metres before the object's scale, both > 0. Default (1, 1).
  Vec2 size{1.f, 1.f};

  static void reflect(TypeBuilder<BoxCollider2D>& t);

 private:
  ColliderId2D addTo(PhysicsWorld2D& world, BodyId2D body, Vec2 scale) const override;
};

}  // namespace vl
