#pragma once
// The 3D physics world: static colliders, rigid bodies with their colliders,
// trigger volumes, ray casts and sphere overlaps, stepped at the engine's fixed
// step. It knows nothing of the scene graph: every collider and body carries an
// opaque `user` value through which the caller finds its object.
//
// Placements set by code take effect at once (queries see them immediately).
// A step runs the simulation for exactly dt, then collects trigger reports;
// nothing is called back from inside a step.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics3d/PhysicsTypes.hpp"

namespace vl {

class CapsuleMover;

/// A 3D physics world (colliders, bodies, triggers, queries).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Adds a collider: static, or attached to def.body.
  ColliderId addCollider(const ColliderDef& def);
  /// Removes a collider; triggers it was in report its exit after the next step.
  void removeCollider(ColliderId id);
  /// True while the collider exists.
  bool contains(ColliderId id) const;
  void setColliderEnabled(ColliderId id, bool enabled);
  bool colliderEnabled(ColliderId id) const;
  /// Moves a collider's object. A static collider moved with MoveMode::Carry
  /// carries the bodies resting on it; one attached to a body takes a new
  /// offset to its body. A character capsule's collider is teleported to the
  /// position (its rotation and scale are ignored).
  void setColliderPlacement(ColliderId id, const PhysicsPlacement& placement, MoveMode mode = MoveMode::Carry);
  /// The collider's object placement now (a body's colliders follow the body).
  PhysicsPlacement colliderPlacement(ColliderId id) const;
  void setColliderTrigger(ColliderId id, bool isTrigger);
  bool colliderIsTrigger(ColliderId id) const;
  std::uint64_t colliderUser(ColliderId id) const;
  /// The body the collider belongs to; an invalid id for static colliders.
  BodyId colliderBody(ColliderId id) const;

  /// Adds a body; attach colliders to it with ColliderDef::body.
  BodyId addBody(const BodyDef& def);
  /// Removes a body; its colliders stay where they are, as static colliders.
  void removeBody(BodyId id);
  bool contains(BodyId id) const;
  /// Applies a force, acceleration, impulse or velocity change (see ForceMode).
  /// Kinematic bodies ignore it.
  void addForce(BodyId id, Vec3 amount, ForceMode mode = ForceMode::Force);
  /// Velocity of the centre of mass; for a kinematic body, the one its last move gave it.
  Vec3 velocity(BodyId id) const;
  /// Sets the velocity; kinematic bodies ignore it.
  void setVelocity(BodyId id, Vec3 velocity);
  /// Angular velocity, radians per second about world axes.
  Vec3 angularVelocity(BodyId id) const;
  void setAngularVelocity(BodyId id, Vec3 velocity);
  /// The body's origin placement after the last step (scale 1).
  PhysicsPlacement placement(BodyId id) const;
  /// Moves the body's origin. A dynamic body is teleported and keeps its
  /// velocity; a kinematic one moved with MoveMode::Carry carries what rests on it.
  void setBodyPlacement(BodyId id, const PhysicsPlacement& placement, MoveMode mode = MoveMode::Carry);
  bool isKinematic(BodyId id) const;
  void setKinematic(BodyId id, bool kinematic);
  bool useGravity(BodyId id) const;
  void setUseGravity(BodyId id, bool useGravity);
  float linearDrag(BodyId id) const;
  void setLinearDrag(BodyId id, float drag);
  float angularDrag(BodyId id) const;
  void setAngularDrag(BodyId id, float drag);
  float mass(BodyId id) const;
  /// True while the body sleeps (only when the world allows sleeping).
  bool isSleeping(BodyId id) const;
  /// False when the body slept through the whole last step (asleep before
  /// and after it): its placement and velocity are what they were.
  bool movedInLastStep(BodyId id) const;
  std::uint64_t bodyUser(BodyId id) const;

  /// Runs the simulation for dt seconds in one step, then collects trigger events.
  void step(float dt);
  /// Trigger reports of the last step, in a fixed order (by trigger, then other collider).
  const std::vector<TriggerEvent>& triggerEvents() const;

  /// Closest collider hit by the ray within maxDistance on the layers of mask.
  /// A collider the ray starts inside is not hit; triggers count when
  /// queriesHitTriggers is on. The direction need not be unit length.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                                std::uint32_t mask = kAllLayers) const;
  /// Every collider on the layers of mask that overlaps the sphere, in id order.
  std::vector<ColliderId> overlapSphere(Vec3 centre, float radius, std::uint32_t mask = kAllLayers) const;
  /// Brings every query structure up to date with the placements set so far.
  /// Placements already apply at once; this is the scene graph's sync point.
  void syncPlacements();

  bool queriesHitTriggers() const;
  void setQueriesHitTriggers(bool on);
  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  struct Impl;

 private:
  friend class CapsuleMover;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
