#pragma once
// Registers the 2D physics components with the type registry.

namespace vl {

/// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D (once; later calls do nothing).
void registerPhysics2DComponents();

}  // namespace vl
