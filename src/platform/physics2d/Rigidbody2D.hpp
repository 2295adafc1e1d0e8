#pragma once
// A 2D physics body on an object. The scene's Physics2DSystem steps it on the
// fixed step and writes its position (x and y of the object's world position)
// and its angle (a turn about z) back to the object; an object moved by code
// between steps takes its body along. The scene fields are checked when the
// component wakes (bad values are logged and replaced) and read when it is
// enabled; setBodyType changes the type later.

#include <optional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics2d/PhysicsWorld2D.hpp"

namespace vl {

class Physics2DSystem;

/// A body moved by the scene's 2D physics; the colliders of its object are its shape.
class Rigidbody2D : public Component {
 public:
  /// "dynamic" (gravity, forces and contacts move it), "kinematic" (only its
  /// velocity and movePosition move it) or "static". Default "dynamic".
  std::string bodyType = "dynamic";
  /// Mass in kg (> 0), whatever the colliders' sizes. Default 1.
  float mass = 1.f;
  /// Take the mass from the colliders' densities and areas instead of `mass`. Default false.
  bool useAutoMass = false;
  /// Multiplier of the scene's gravity (0 floats). Default 1.
  float gravityScale = 1.f;
  /// Fraction of the velocity lost per second, 0 or more. Default 0.
  float linearDrag = 0.f;
  /// Fraction of the angular velocity lost per second, 0 or more. Default 0.05.
  float angularDrag = 0.05f;
  /// The body never turns. Default false.
  bool fixedRotation = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// The type the body has now (the parsed bodyType).
  BodyType2D currentBodyType() const;
  /// Changes the type at once; the body is made anew, so touching pairs
  /// report exit and then enter again.
  void setBodyType(BodyType2D type);

  /// Velocity in m/s. Before the body exists (the component not yet
  /// enabled), the velocity it will start with.
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// Adds a force in newtons at the centre of mass for the next fixed step;
  /// forces added before one step add up. Nothing for static and kinematic bodies.
  void addForce(Vec2 force);
  /// Changes the velocity at once by impulse / mass (N·s). Nothing for static
  /// and kinematic bodies.
  void addImpulse(Vec2 impulse);

  /// Position of the body in metres (the object's x and y before the body exists).
  Vec2 position() const;
  /// Angle in degrees, counter-clockwise.
  float rotation() const;
  /// Moves the body to p on the next fixed step: a kinematic body travels
  /// there during the step (pushing what it meets; beyond 2 m it is placed at
  /// the end), others are placed there.
  void movePosition(Vec2 p);
  /// Mass in kg as the physics sees it (0 for static and kinematic bodies).
  float bodyMass() const;
  /// The body in the scene's 2D world while enabled (invalid otherwise).
  BodyId2D bodyId() const { return body_; }

  static void reflect(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class Physics2DSystem;
  /// The body's settings from the fields.
  BodyDef2D definition(Vec2 position, float angle) const;
  /// The mass to give the body, or nothing to use the colliders' densities.
  std::optional<float> massToApply() const;
  void leave();

  Physics2DSystem* system_ = nullptr;
  BodyId2D body_;
  Vec2 startVelocity_{0.f};
};

/// Parses a body type name ("dynamic", "kinematic", "static", any case).
std::optional<BodyType2D> parseBodyType2D(const std::string& name);
/// The name of a body type as scene files write it.
const char* bodyTypeName(BodyType2D type);

}  // namespace vl
