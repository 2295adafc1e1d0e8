#pragma once
// Small worlds for the physics tests: boxes, ramps made of one mesh, and a
// walker that moves a capsule the way the game's movement controller does.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics3d/CapsuleMover.hpp"
#include "platform/physics3d/PhysicsWorld.hpp"

namespace vl::test {

inline constexpr float kDt = 0.02f;

inline ColliderId addBox(PhysicsWorld& w, Vec3 centre, Vec3 half, Quat rotation = identityQuat(),
                         std::uint64_t user = 0) {
  ColliderDef d;
  d.shape = ShapeKind::Box;
  d.halfExtents = half;
  d.placement.position = centre;
  d.placement.rotation = rotation;
  d.user = user;
  return w.addCollider(d);
}

/// A floor whose top is at y = top.
inline ColliderId addFloor(PhysicsWorld& w, float top = 0.f, float half = 50.f) {
  return addBox(w, {0, top - 0.5f, 0}, {half, 0.5f, half});
}

/// A surface along x made of one mesh: the polyline (x, y) pairs extruded over
/// z in [-halfWidth, halfWidth]. One mesh has no seams at the kinks.
inline ColliderId addProfile(PhysicsWorld& w, const std::vector<Vec2>& points, float halfWidth = 10.f) {
  ColliderDef d;
  d.shape = ShapeKind::Mesh;
  for (Vec2 p : points) {
    d.vertices.push_back({p.x, p.y, -halfWidth});
    d.vertices.push_back({p.x, p.y, halfWidth});
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    std::uint32_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, e = 2 * i + 3;
    // Wound so that the faces look up.
    d.indices.insert(d.indices.end(), {a, b, c, c, b, e});
  }
  return w.addCollider(d);
}

/// Flat ground until x = 0, a slope of `degrees` up to height `rise`, then flat again.
inline ColliderId addRamp(PhysicsWorld& w, float degrees, float rise) {
  float run = rise / std::tan(degrees * 0.017453292f);
  return addProfile(w, {{-30.f, 0.f}, {0.f, 0.f}, {run, rise}, {run + 30.f, rise}});
}

/// Moves a capsule the way the movement controller does: on the ground the
/// vertical speed restarts at 0 and gravity takes 1 off it per step, so a
/// grounded capsule is pressed down by 0.02 per step.
struct Walker {
  PhysicsWorld& world;
  CapsuleMover& mover;
  float verticalSpeed = 0.f;
  float gravityPerStep = 1.f;

  CollisionFlags step(Vec3 horizontalVelocity, const HitCallback& onHit = {}) {
    if (mover.isGrounded() && verticalSpeed < 0.f) verticalSpeed = 0.f;
    verticalSpeed -= gravityPerStep;
    Vec3 d = Vec3(horizontalVelocity.x, verticalSpeed, horizontalVelocity.z) * kDt;
    CollisionFlags f = mover.move(d, onHit);
    world.step(kDt);
    return f;
  }
  void jump(float speed) { verticalSpeed = speed; }
};

/// Colliders other than the capsule's own that overlap its real shape.
inline std::vector<ColliderId> capsuleOverlaps(const PhysicsWorld& w, const CapsuleMover& m) {
  std::vector<ColliderId> found;
  Vec3 c = m.position() + m.center();
  float r = m.radius(), h = std::max(m.height(), 2 * r);
  // A capsule is a row of spheres along its axis; shrink a hair so that touching is not overlapping.
  for (int i = 0; i <= 8; ++i) {
    float y = -0.5f * h + r + (h - 2 * r) * float(i) / 8.f;
    for (ColliderId id : w.overlapSphere(c + Vec3(0, y, 0), r - 1e-3f))
      if (id != m.collider() && std::find(found.begin(), found.end(), id) == found.end()) found.push_back(id);
  }
  return found;
}

}  // namespace vl::test
