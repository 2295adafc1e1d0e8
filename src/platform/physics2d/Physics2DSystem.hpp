#pragma once
// The scene's two-dimensional physics: one PhysicsWorld2D, the bodies of the
// objects that carry a Rigidbody2D or 2D colliders, and the contact reports
// to their components.
//
// Each fixed step, after the fixed calls:
//   1. objects moved by code since the last step take their bodies along
//      (every body type: a dynamic body placed by code is placed there);
//   2. the world steps;
//   3. moving bodies write their position (x, y) and angle (about z) back;
//   4. enter, stay and exit reports go to every enabled component of both
//      objects, over a snapshot: a component or object destroyed or hidden by
//      an earlier report of the same step gets no later ones.

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics2d/PhysicsWorld2D.hpp"

namespace vl {

class Collider2D;
class Rigidbody2D;

/// Owns the scene's 2D world and keeps it and the scene's objects in step.
class Physics2DSystem : public SceneSystem {
 public:
  explicit Physics2DSystem(Scene& scene);
  ~Physics2DSystem() override;

  /// Acceleration of gravity in m/s². Default (0, −9.81).
  Vec2 gravity() const { return world_.gravity(); }
  void setGravity(Vec2 gravity) { world_.setGravity(gravity); }

  /// The world itself, for queries the components do not offer.
  PhysicsWorld2D& world() { return world_; }
  const PhysicsWorld2D& world() const { return world_; }
  /// The body of an object with an enabled Rigidbody2D or 2D collider, or an invalid handle.
  BodyId2D bodyOf(const Object& object) const;

  void fixedStep(float dt) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  /// One body: the object it moves, its Rigidbody2D (none for a static
  /// collider body) and the colliders that give it its shape.
  struct Body {
    /// The object's key in bodies_, and the body's `user` value.
    std::uint64_t key = 0;
    BodyId2D id;
    Ref<Object> object;
    Ref<Rigidbody2D> rigidbody;
    std::vector<Ref<Collider2D>> colliders;
    /// The object's world placement as last synced, to notice moves by code.
    Vec3 objectPosition{0.f};
    Quat objectRotation = identityQuat();
    /// The body's pose as last synced, to skip bodies that did not move.
    Vec2 bodyPosition{0.f};
    float bodyAngle = 0.f;
    /// A movePosition waiting for the next step.
    std::optional<Vec2> move;
  };
  /// Both sides of a touching pair as last seen, for its exit report.
  struct PairSides {
    Ref<Object> objectA, objectB;
    Ref<Collider2D> colliderA, colliderB;
  };
  using PairKey = std::tuple<std::uint64_t, std::uint64_t, bool>;

  void attach(Collider2D& collider);
  void detach(Collider2D& collider);
  /// False when the object already has another enabled Rigidbody2D.
  bool attach(Rigidbody2D& rigidbody);
  void detach(Rigidbody2D& rigidbody);
  void requestMove(const Rigidbody2D& rigidbody, Vec2 target);

  static std::uint64_t keyOf(const Object& object);
  Body* find(std::uint64_t key);
  const Body* find(std::uint64_t key) const;
  Body& create(Object& object);
  /// Makes the body anew from its object, Rigidbody2D and colliders.
  void rebuild(Body& body);
  void addColliders(Body& body);
  void applyMass(Body& body);
  void erase(Body& body);
  void markSynced(Body& body);

  void takeMovesByCode(float dt);
  void writeBack();
  void deliverReports();

  PhysicsWorld2D world_;
  /// Keyed by the object's handle, which is also the body's `user` value.
  std::map<std::uint64_t, Body> bodies_;
  std::map<PairKey, PairSides> pairs_;
  /// A kinematic body travelling to a movePosition target in this step.
  struct KinematicMove {
    BodyId2D body;
    Vec2 target{0.f};
    /// The body's own velocity, given back after the step.
    Vec2 ownVelocity{0.f};
  };
  std::vector<KinematicMove> kinematicMoves_;
};

}  // namespace vl
