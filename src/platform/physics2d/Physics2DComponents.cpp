/*
 * Adds the rigidbody and both collider shapes to the shared TypeRegistry by name; their abstract
 * base Collider2D is not added itself.
 */
#include "platform/physics2d/Physics2DComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/physics2d/BoxCollider2D.hpp"
#include "platform/physics2d/CircleCollider2D.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"

namespace vl {

void registerPhysics2DComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Rigidbody2D>("Rigidbody2D");
  r.add<BoxCollider2D>("BoxCollider2D");
  r.add<CircleCollider2D>("CircleCollider2D");
}

}  // namespace vl
