#pragma once
// A physics body: its object's colliders (and those of its children) move
// with it. Dynamic bodies write their placement back to the object after each
// step; kinematic ones follow the object and carry what rests on them.

#include "platform/core/Registry.hpp"
#include "platform/physics3d/PhysicsTypes.hpp"

namespace vl {

class PhysicsSystem;
template <class T>
class JoinedList;

class Rigidbody : public Component {
 public:
  /// Kilograms.
  float mass = 1;
  /// Velocity lost per second: each step it is multiplied by 1 / (1 + drag × dt).
  float drag = 0;
  /// The same for the spin.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Moved by code only: forces and velocities do not move it, the player cannot push it.
  bool isKinematic = false;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void setKinematic(bool on);
  void setUseGravity(bool on);
  void setDrag(float d);
  BodyId id() const { return id_; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsSystem;
  friend class Collider;
  void create();
  void destroy();
  BodyId id_{};
  PhysicsPlacement written_{};  // what the last step wrote to the object
  Vec3 velocity_{0};            // for the dump
  template <class T>
  friend class JoinedList;
  std::size_t joined_ = 0;  // its place on the system's list, from 1; 0: not on it
};

}  // namespace vl
