#pragma once
// The character capsule: a kinematic capsule moved by code with collide and
// slide. It climbs steps up to stepOffset, stops at slopes steeper than
// slopeLimit, reports every collider it touches while moving to the
// components of its object (onCapsuleHit), and rides on ground that code moves.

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
  void followObject();
  std::unique_ptr<CapsuleMover> mover_;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  int flagBits_ = 0;  // for the dump
};

}  // namespace vl
