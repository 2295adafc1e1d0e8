#pragma once
// Plain data of the 3D physics world: handles, definitions with defaults,
// trigger events and query results. Units are world units (metres), seconds,
// kilograms, radians per second for angular speeds.

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace vl {

/// Handle of a collider. A removed collider's handle never becomes valid again.
struct ColliderId {
  /// Slot in the world's collider table.
  std::uint32_t index = 0;
  /// Generation of that slot; 0 is never handed out, so a default id is invalid.
  std::uint32_t generation = 0;

  bool valid() const { return generation != 0; }
  friend auto operator<=>(const ColliderId&, const ColliderId&) = default;
};

/// Handle of a physics body. A removed body's handle never becomes valid again.
struct BodyId {
  /// Slot in the world's body table.
  std::uint32_t index = 0;
  /// Generation of that slot; 0 is never handed out, so a default id is invalid.
  std::uint32_t generation = 0;

  bool valid() const { return generation != 0; }
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

/// Every layer: the default collision and query mask.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

/// World placement of an object as the physics world sees it.
struct PhysicsPlacement {
  /// World position.
  Vec3 position{0.f};
  /// World rotation.
  Quat rotation = identityQuat();
  /// World scale; it stretches the collider's shape and centre offset.
  Vec3 scale{1.f};
};

/// Shape of a collider.
enum class ShapeKind {
  Box,      ///< halfExtents
  Sphere,   ///< radius
  Capsule,  ///< radius and height, along the object's own y axis
  Mesh,     ///< triangles (vertices + indices); static colliders only
};

/// Everything a new collider needs. Sizes are in the object's own units; the
/// placement's scale stretches them: a box per axis, a sphere by the largest
/// axis, a capsule's radius by the larger of x and z and its height by y.
struct ColliderDef {
  /// Which of the size fields below count.
  ShapeKind shape = ShapeKind::Box;
  /// Box: half the size along each own axis.
  Vec3 halfExtents{0.5f};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Capsule: total height, both caps included; below 2 × radius it is a sphere.
  float height = 2.f;
  /// Mesh: vertex positions in the object's own axes.
  std::vector<Vec3> vertices{};
  /// Mesh: three indices into vertices per triangle.
  std::vector<std::uint32_t> indices{};
  /// Offset of the shape's centre from the object's position, in own axes.
  Vec3 center{0.f};
  /// A trigger volume reports overlaps and stops nothing.
  bool isTrigger = false;
  /// A disabled collider takes part in nothing until enabled again.
  bool enabled = true;
  /// Layer of this collider, 0…31.
  std::uint32_t layer = 0;
  /// Layers this collider collides with and reports triggers with (both sides must agree).
  std::uint32_t mask = kAllLayers;
  /// World placement of the collider's object when it is added.
  PhysicsPlacement placement{};
  /// The body this collider belongs to; none makes it a static collider.
  BodyId body{};
  /// Opaque value handed back in events and query results (the scene graph's handle).
  std::uint64_t user = 0;
};

/// Everything a new physics body needs. Its colliders are added afterwards
/// with ColliderDef::body set; the body's centre of mass and inertia follow
/// from them (mass spread by volume).
struct BodyDef {
  /// Mass in kilograms; must be above 0.
  float mass = 1.f;
  /// Whether the world's gravity pulls the body.
  bool useGravity = true;
  /// A kinematic body is moved by code only: forces and velocities do not move it.
  bool isKinematic = false;
  /// Linear drag per second: each step the velocity is multiplied by 1 / (1 + drag × dt).
  float linearDrag = 0.f;
  /// Angular drag per second, applied like linearDrag to the angular velocity.
  float angularDrag = 0.05f;
  /// World placement of the body's origin (the scale is ignored).
  PhysicsPlacement placement{};
  /// Initial velocity, units per second.
  Vec3 velocity{0.f};
  /// Initial angular velocity, radians per second about world axes.
  Vec3 angularVelocity{0.f};
  /// Opaque value for the caller (the scene graph's handle).
  std::uint64_t user = 0;
};

/// How addForce applies its vector.
enum class ForceMode {
  Force,           ///< continuous force during the next step (newtons); the acceleration depends on the mass
  Acceleration,    ///< continuous acceleration during the next step, whatever the mass
  Impulse,         ///< instant change of momentum (newton seconds): velocity += v / mass
  VelocityChange,  ///< instant change of velocity, whatever the mass
};

/// How code moves something the simulation does not move itself.
enum class MoveMode {
  /// It gets the velocity that covers the move in the next step, so bodies resting on it are carried.
  Carry,
  /// It jumps there with no velocity (respawns, resets).
  Teleport,
};

/// Settings of a world.
struct WorldDef {
  /// Gravity acceleration, units per second squared.
  Vec3 gravity{0.f, -9.81f, 0.f};
  /// Whether ray casts and sphere overlaps see trigger volumes.
  bool queriesHitTriggers = false;
  /// Whether resting bodies may fall asleep (they wake when touched or pushed).
  bool allowSleeping = true;
};

/// Phase of a trigger overlap.
enum class TriggerPhase {
  Enter,  ///< first step of the overlap
  Stay,   ///< every step while it lasts, the first one included
  Exit,   ///< first step after it ended, or after one of the two was disabled or removed
};

/// One trigger report, collected after a step.
struct TriggerEvent {
  /// What happened.
  TriggerPhase phase = TriggerPhase::Enter;
  /// The trigger volume.
  ColliderId trigger{};
  /// The collider that is inside it.
  ColliderId other{};
  /// The trigger's user value.
  std::uint64_t triggerUser = 0;
  /// The other collider's user value.
  std::uint64_t otherUser = 0;
};

/// Closest hit of a ray cast.
struct RayHit {
  /// The collider hit.
  ColliderId collider{};
  /// Its user value.
  std::uint64_t user = 0;
  /// World point of the hit.
  Vec3 point{0.f};
  /// Surface normal at the hit, unit length, pointing back towards the ray.
  Vec3 normal{0.f, 1.f, 0.f};
  /// Distance from the ray's origin to the point.
  float distance = 0.f;
};

}  // namespace vl
