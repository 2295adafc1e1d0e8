#pragma once
// Registers the 3D physics component types.

namespace vl {

class Assets;

/// Registers the collider, body and character capsule components.
void registerPhysics3DComponents();

}  // namespace vl
