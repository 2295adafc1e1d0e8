#pragma once
// The base of the 2D collider components. A collider belongs to the body of
// its own object: the object's Rigidbody2D when it has an enabled one, else a
// static body that the collider makes for itself. Scene fields are read when
// the collider is enabled (and checked when it wakes: bad values are logged
// and replaced); to change them later, disable and enable it again.

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics2d/PhysicsWorld2D.hpp"

namespace vl {

class Physics2DSystem;

/// What every 2D collider shape shares: where it sits, how it touches, and
/// the link to the body it was added to.
class Collider2D : public Component {
 public:
  /// Centre of the shape relative to the object's origin, in metres before
  /// the object's scale. Default (0, 0).
  Vec2 offset{0.f, 0.f};
  /// Overlaps are reported (onTriggerEnter/Stay/Exit) but nothing is pushed. Default false.
  bool isTrigger = false;
  /// Coulomb friction, 0 or more; a touching pair uses the square root of the
  /// product of theirs. Default 0.4.
  float friction = 0.4f;
  /// Bounciness, 0 (none) to 1 (elastic); a touching pair uses the larger. Default 0.
  float bounciness = 0.f;
  /// kg per m², used for the body's mass only when its Rigidbody2D has
  /// useAutoMass set. Default 1.
  float density = 1.f;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// The collider in the scene's 2D world while enabled (invalid otherwise).
  ColliderId2D colliderId() const { return id_; }

  static void reflect(TypeBuilder<Collider2D>& t);

 protected:
  /// Logs a bad scene value as "<object path> <Type>.<field>: <problem>".
  void reportBadField(const char* field, const std::string& problem) const;
  /// A number as a scene file would write it.
  static std::string numberText(float value);

 private:
  friend class Physics2DSystem;
  /// Adds this shape to body, sized by the object's scale (x and y).
  virtual ColliderId2D addTo(PhysicsWorld2D& world, BodyId2D body, Vec2 scale) const = 0;
  void leave();

  Physics2DSystem* system_ = nullptr;
  ColliderId2D id_;
};

}  // namespace vl
