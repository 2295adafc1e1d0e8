#pragma once
// The character capsule: a kinematic mover that collides and slides through a
// PhysicsWorld with continuous sweeps, climbs steps, follows slopes, rides
// ground that code moves, and reports what it touched.
//
// The capsule always stands upright along world y. Its position is its
// object's position; the capsule's centre is position + center. It keeps a gap
// of skinWidth between its surface and the geometry it touches, like the usual
// engine controller: standing on a floor, its lowest point floats skinWidth
// above it.
//
// It is kinematic: it pushes nothing (a caller pushes bodies from the hit
// callback), and bodies do not push it (they collide with it as with a wall).
// It does take part in the world as a collider with its own id: triggers
// report it, rays and overlaps see it.

#include <functional>
#include <memory>

#include "platform/physics3d/PhysicsWorld.hpp"

namespace vl {

/// Settings of a character capsule.
struct CapsuleDef {
  /// Total height, both caps included; below 2 × radius the capsule is a sphere.
  float height = 2.f;
  /// Radius.
  float radius = 0.5f;
  /// Offset of the capsule's centre from its position (world axes).
  Vec3 center{0.f};
  /// Steepest walkable ground, degrees from level. Steeper ground cannot be
  /// climbed and slides the capsule down.
  float slopeLimit = 45.f;
  /// Highest step climbed by walking into it.
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;
  /// Starting position.
  Vec3 position{0.f};
  /// Layer of its collider, 0…31.
  std::uint32_t layer = 0;
  /// Layers it collides with.
  std::uint32_t mask = kAllLayers;
  /// User value of its collider.
  std::uint64_t user = 0;
};

/// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : std::uint8_t {
  None = 0,
  Sides = 1,  ///< something stopped or deflected the horizontal part of the move
  Above = 2,  ///< the upward part of the move hit a ceiling
  Below = 4,  ///< the move ended standing on something
};

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True when any flag of b is set in a.
inline bool has(CollisionFlags a, CollisionFlags b) { return (a & b) != CollisionFlags::None; }

/// A collider the capsule touched while moving.
struct CapsuleHit {
  /// The collider touched.
  ColliderId collider{};
  /// Its user value.
  std::uint64_t user = 0;
  /// The body it belongs to (invalid for static colliders): the one to push.
  BodyId body{};
  /// World point of contact.
  Vec3 point{0.f};
  /// Contact normal, pointing from the collider towards the capsule.
  Vec3 normal{0.f, 1.f, 0.f};
  /// Unit direction of the part of the move that made the contact: up when
  /// rising, down when falling or landing, horizontal when walking into it.
  Vec3 moveDirection{0.f};
  /// Distance the capsule had travelled in this move when it touched.
  float moveLength = 0.f;
};

/// Called from inside move(), once the capsule has reached its new place, for
/// each collider touched: once per collider per part of the move (rising,
/// walking, descending), in that order. It may change bodies and colliders,
/// and even destroy the mover (the hits left are then dropped); it must not
/// move the capsule.
using HitCallback = std::function<void(const CapsuleHit&)>;

/// A kinematic character capsule moving through a PhysicsWorld.
/// Destroy it before its world; after the world is gone only its destructor may run.
class CapsuleMover {
 public:
  CapsuleMover(PhysicsWorld& world, const CapsuleDef& def = {});
  ~CapsuleMover();
  CapsuleMover(CapsuleMover&&) noexcept;
  CapsuleMover& operator=(CapsuleMover&&) noexcept;

  /// Moves by displacement, colliding and sliding, and returns what was touched.
  /// The vertical part decides the grounding: a move that does not go up ends
  /// standing on walkable ground within a small distance below (so walking down
  /// slopes stays grounded); a move that goes up leaves the ground at once.
  /// Ground moved by code since the last move carries the capsule first.
  /// A disabled capsule does not move and returns None.
  CollisionFlags move(Vec3 displacement, const HitCallback& onHit = {});
  /// True when the last move ended standing on something, of any slope (see onWalkableGround).
  bool isGrounded() const;
  /// True when the last move ended on ground no steeper than the slope limit.
  bool onWalkableGround() const;
  /// Normal of the ground the last move ended on (up when there is none).
  Vec3 groundNormal() const;
  /// The collider the last move ended on (invalid when there is none).
  ColliderId groundCollider() const;
  CollisionFlags collisionFlags() const;

  Vec3 position() const;
  /// Puts the capsule there at once, without collision (spawns, respawns).
  /// The next move does not carry it with the ground it stood on. Handing it
  /// the position it already has changes nothing.
  void setPosition(Vec3 position);
  /// Current total height.
  float height() const;
  /// Changes the height about the fixed centre: shrinking lifts the feet and
  /// lowers the head. Growing needs room: when one end is blocked the capsule
  /// grows away from it (standing up from a crouch keeps the feet on the
  /// floor); when there is no room at all the growth waits, and is tried again
  /// at each move and each call, until there is.
  void setHeight(float height);
  /// The height asked for by setHeight (differs from height() while growth waits).
  float requestedHeight() const;
  float radius() const;
  Vec3 center() const;
  float slopeLimit() const;
  float stepOffset() const;
  float skinWidth() const;
  /// The capsule's own collider in the world.
  ColliderId collider() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
