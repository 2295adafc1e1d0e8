#pragma once
// A standalone two-dimensional physics world: rigid bodies with box and circle
// colliders, stepped on the engine's fixed step. Contacts are collected after
// each step and read with contactEvents(); nothing is called back from inside
// a step, so any call is safe between steps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"

namespace vl {

/// Handle of a body in a PhysicsWorld2D. The default value names no body;
/// a destroyed body's handle stays invalid for good (handles are never reused).
struct BodyId2D {
  /// Slot index in the low 32 bits, generation in the high 32 bits; 0 is no body.
  std::uint64_t value = 0;

  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(BodyId2D, BodyId2D) = default;
};

/// Handle of a collider on a body. The default value names no collider.
struct ColliderId2D {
  /// Unique per world, never reused; 0 is no collider.
  std::uint64_t value = 0;

  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(ColliderId2D, ColliderId2D) = default;
};

/// How a body moves.
enum class BodyType2D {
  Static,     ///< never moves; collides with dynamic bodies
  Kinematic,  ///< moves by its velocity only; forces, gravity and contacts do not push it
  Dynamic,    ///< moved by gravity, forces, impulses and contacts
};

/// Settings of a world.
struct WorldDef2D {
  /// Acceleration of gravity in m/s².
  Vec2 gravity{0.f, -9.81f};
  /// Velocity solver iterations per step (fixed, for repeatable results).
  int velocityIterations = 8;
  /// Position solver iterations per step (fixed, for repeatable results).
  int positionIterations = 3;
  /// Let bodies at rest sleep; a sleeping body wakes when touched, pushed or moved.
  bool allowSleep = true;
};

/// Settings of a new body. Colliders are added afterwards.
struct BodyDef2D {
  /// How the body moves.
  BodyType2D type = BodyType2D::Dynamic;
  /// Position of the body's origin in metres.
  Vec2 position{0.f, 0.f};
  /// Rotation in degrees, counter-clockwise.
  float angle = 0.f;
  /// Starting velocity in m/s.
  Vec2 velocity{0.f, 0.f};
  /// The body never rotates.
  bool fixedRotation = false;
  /// Multiplier of the world's gravity for this body (0 = floats).
  float gravityScale = 1.f;
  /// Velocity lost per second, as a fraction (0 = none).
  float linearDamping = 0.f;
  /// Angular velocity lost per second, as a fraction (0 = none).
  float angularDamping = 0.f;
  /// The caller's value, handed back in contact events.
  std::uint64_t user = 0;
};

/// A box collider, axis-aligned in the body's frame.
struct BoxColliderDef2D {
  /// Full width and height in metres (both > 0).
  Vec2 size{1.f, 1.f};
  /// Centre of the box relative to the body's origin, in the body's frame.
  Vec2 offset{0.f, 0.f};
  /// Mass per square metre; the body's mass is the sum over its colliders.
  float density = 1.f;
  /// Coulomb friction coefficient; a pair uses the square root of the product.
  float friction = 0.4f;
  /// Bounciness, 0 (none) to 1 (elastic); a pair uses the larger value.
  float restitution = 0.f;
  /// Overlaps are reported but nothing is pushed.
  bool isTrigger = false;
};

/// A circle collider.
struct CircleColliderDef2D {
  /// Radius in metres (> 0).
  float radius = 0.5f;
  /// Centre of the circle relative to the body's origin, in the body's frame.
  Vec2 offset{0.f, 0.f};
  /// Mass per square metre; the body's mass is the sum over its colliders.
  float density = 1.f;
  /// Coulomb friction coefficient; a pair uses the square root of the product.
  float friction = 0.4f;
  /// Bounciness, 0 (none) to 1 (elastic); a pair uses the larger value.
  float restitution = 0.f;
  /// Overlaps are reported but nothing is pushed.
  bool isTrigger = false;
};

/// Where a pair of bodies stands in its contact.
enum class ContactPhase2D {
  Enter,  ///< the first step on which the two bodies touch
  Stay,   ///< every later step on which they still touch
  Exit,   ///< the first step on which they no longer touch (or one was destroyed or disabled)
};

/// One report of the last step about a pair of bodies.
struct ContactEvent2D {
  /// Enter, stay or exit.
  ContactPhase2D phase = ContactPhase2D::Enter;
  /// The body with the smaller handle.
  BodyId2D bodyA;
  /// The body with the larger handle.
  BodyId2D bodyB;
  /// The `user` value of bodyA.
  std::uint64_t userA = 0;
  /// The `user` value of bodyB.
  std::uint64_t userB = 0;
  /// At least one of the touching colliders is a trigger; a pair that both
  /// overlaps through a trigger and touches solidly gets one report of each.
  bool trigger = false;
};

/// A two-dimensional physics world. Not thread-safe; use it from one thread.
class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(const WorldDef2D& def = {});
  ~PhysicsWorld2D();
  PhysicsWorld2D(PhysicsWorld2D&&) noexcept;
  PhysicsWorld2D& operator=(PhysicsWorld2D&&) noexcept;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// Creates a body with no colliders.
  BodyId2D createBody(const BodyDef2D& def);
  /// Destroys a body and its colliders; its contacts report Exit after the
  /// next step. Returns false (and does nothing) for an invalid handle.
  bool destroyBody(BodyId2D body);
  /// True while the handle names a living body of this world.
  bool isValid(BodyId2D body) const;
  /// Number of living bodies.
  std::size_t bodyCount() const;

  /// Adds a box collider to a body.
  ColliderId2D addBox(BodyId2D body, const BoxColliderDef2D& def = {});
  /// Adds a circle collider to a body.
  ColliderId2D addCircle(BodyId2D body, const CircleColliderDef2D& def = {});
  /// Removes a collider; contacts that only it made report Exit after the next
  /// step. Returns false (and does nothing) for an invalid handle.
  bool destroyCollider(ColliderId2D collider);

  /// A disabled body takes no part in the simulation and touches nothing.
  void setEnabled(BodyId2D body, bool enabled);
  bool isEnabled(BodyId2D body) const;

  BodyType2D type(BodyId2D body) const;
  std::uint64_t user(BodyId2D body) const;
  /// Mass in kg from the colliders' densities (0 for static and kinematic bodies).
  float mass(BodyId2D body) const;
  /// Gives a dynamic body this mass in kg (> 0) whatever its colliders' densities,
  /// keeping its centre of mass and scaling its rotational inertia to match.
  /// Adding or removing a collider afterwards goes back to the densities.
  /// No effect on static and kinematic bodies.
  void setMass(BodyId2D body, float kg);

  Vec2 position(BodyId2D body) const;
  /// Moves the body at once (no sweep); contacts follow on the next step.
  void setPosition(BodyId2D body, Vec2 position);
  /// Rotation in degrees, counter-clockwise.
  float angle(BodyId2D body) const;
  void setAngle(BodyId2D body, float degrees);
  Vec2 velocity(BodyId2D body) const;
  void setVelocity(BodyId2D body, Vec2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity(BodyId2D body) const;
  void setAngularVelocity(BodyId2D body, float degreesPerSecond);

  /// Adds a force in newtons at the centre of mass, acting over the whole of
  /// the next step, then cleared. Forces added before one step add up.
  /// No effect on static and kinematic bodies.
  void applyForce(BodyId2D body, Vec2 force);
  /// Changes the velocity at once by impulse / mass (impulse in N·s).
  /// No effect on static and kinematic bodies.
  void applyImpulse(BodyId2D body, Vec2 impulse);

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  /// Advances the world by dt seconds (> 0) and collects the contact reports.
  void step(float dt);
  /// The reports of the last step, ordered by (bodyA, bodyB, trigger); replaced by each step.
  const std::vector<ContactEvent2D>& contactEvents() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
