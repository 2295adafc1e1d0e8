#pragma once
// The character capsule: a kinematic capsule moved by code with collide and
// slide. It climbs steps up to stepOffset, stops at slopes steeper than
// slopeLimit, reports every collider it touches while moving to the
// components of its object (onCapsuleHit), and rides on ground that code moves.
//
// The capsule follows its object: when code puts the object somewhere else,
// or a parent carries it (a platform the player's rig is attached to), the
// capsule takes that place at the next physics sync, moving or not, and is
// not carried by the ground a second time.

#include <memory>

#include "platform/core/Registry.hpp"
#include "platform/physics3d/CapsuleHitInfo.hpp"
#include "platform/physics3d/CapsuleMover.hpp"

namespace vl {

class CharacterController : public Component {
 public:
  /// Total height, both caps included.
  float height = 2;
  float radius = 0.5f;
  /// Capsule centre relative to the object's position.
  Vec3 center{0};
  /// Steepest walkable ground, degrees.
  float slopeLimit = 45;
  /// Highest step climbed by walking into it.
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;

  /// Moves by displacement; returns the sides that touched something.
  CollisionFlags move(Vec3 displacement);
  /// True when the last move ended standing on something.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  /// Changes the height about the fixed centre (crouching); standing up under
  /// a ceiling waits until there is room.
  void setHeight(float h);
  float currentHeight() const;
  ColliderId colliderId() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<CharacterController>& t);

 private:
  friend class PhysicsSystem;
  /// Takes the object's position when something other than move() changed it.
  void followObject();
  std::unique_ptr<CapsuleMover> mover_;
  Vec3 placed_{0};  // the object's position as the capsule last left it
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  int flagBits_ = 0;  // for the dump
};

}  // namespace vl
