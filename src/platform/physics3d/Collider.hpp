#pragma once
// Collider components: a shape on an object, solid or a trigger volume. A
// collider on an object with a Rigidbody (or under one) moves with that body;
// any other collider is static and follows its object when code moves it
// (moving platforms, rotators, pendulums carry what stands on them).

#include <cstdint>

#include "platform/core/Registry.hpp"
#include "platform/mesh/MeshAsset.hpp"
#include "platform/navigation/NavGeometrySource.hpp"
#include "platform/physics3d/PhysicsTypes.hpp"

namespace vl {

class Rigidbody;
class PhysicsSystem;
template <class T>
class JoinedList;

class Collider : public Component, public NavGeometrySource {
 public:
  /// A trigger volume reports what enters, stays and leaves, and stops nothing.
  bool isTrigger = false;
  /// Offset of the shape's centre from the object's position, in its own axes.
  Vec3 center{0};
  /// Layer 0…31; layer 2 is left out of ray casts and overlaps by default.
  int layer = 0;
  /// Static walkable geometry for the scene's navigation mesh.
  bool walkable = false;

  /// The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  ColliderId id() const { return id_; }
  /// Changes the trigger flag at run time.
  void setTrigger(bool on);

  void onEnable() override;
  void onDisable() override;
  void appendNavGeometry(NavMesh& mesh) const override;

  static void reflect(TypeBuilder<Collider>& t);

 protected:
  /// The shape in the object's own units.
  virtual void describe(ColliderDef& def) const = 0;
  /// Whether describe would give the shape the collider was made with (checked
  /// on every sync, so without building a definition).
  virtual bool sameShape(const ColliderDef& made) const = 0;
  /// What a mesh shape was made from (compared instead of the triangles).
  virtual const void* shapeSource() const { return nullptr; }

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  void create();
  void destroy();
  /// True when code changed the shape or flags since the collider was made.
  bool changedSinceCreated() const;
  ColliderId id_{};
  PhysicsPlacement synced_{};
  ColliderDef made_{};  // the shape and flags it was made with (without a mesh's triangles)
  const void* madeSource_ = nullptr;
  template <class T>
  friend class JoinedList;
  std::size_t joined_ = 0;  // its place on the system's list, from 1; 0: not on it
};

/// A box of `size` (own units, scaled by the object).
class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  static void reflect(TypeBuilder<BoxCollider>& t);

 protected:
  void describe(ColliderDef& def) const override;
  bool sameShape(const ColliderDef& made) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void reflect(TypeBuilder<SphereCollider>& t);

 protected:
  void describe(ColliderDef& def) const override;
  bool sameShape(const ColliderDef& made) const override;
};

/// A capsule along the object's own y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  static void reflect(TypeBuilder<CapsuleCollider>& t);

 protected:
  void describe(ColliderDef& def) const override;
  bool sameShape(const ColliderDef& made) const override;
};

/// A static triangle mesh from a model asset (scaled by the object); walls,
/// ramps and rocks shaped like their model. Meshes never move with a body.
class MeshCollider : public Collider {
 public:
  Asset<MeshAsset> mesh;
  static void reflect(TypeBuilder<MeshCollider>& t);
  void appendNavGeometry(NavMesh& navMesh) const override;

 protected:
  void describe(ColliderDef& def) const override;
  bool sameShape(const ColliderDef& made) const override { return made.shape == ShapeKind::Mesh; }
  const void* shapeSource() const override { return mesh.get(); }
};

}  // namespace vl
