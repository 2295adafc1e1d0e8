#pragma once
// Small components for the physics demo scene: a capsule that walks a route,
// an attractor that pulls loose bodies through a sphere overlap, a volume
// that counts who enters, and a chaser that follows a target on the
// navigation mesh.

namespace vl {

/// Registers the demo's component types.
void registerPhysicsDemoComponents();

}  // namespace vl
