#pragma once
// Inside of PhysicsWorld, shared by the world's files and the capsule mover.
// Never included from a public header: this is where Bullet lives.
//
// Every collider is one Bullet collision object, which is what ray casts,
// overlaps, sweeps and triggers look at:
//  - a static collider is a mass-less rigid body; the first time code moves it
//    with MoveMode::Carry it turns kinematic, so Bullet gives it the velocity
//    of the move and bodies resting on it ride along;
//  - a body's rigid body holds its one solid collider's shape, or a compound
//    of them when it has several, and is the only thing the solver sees of
//    it. The one solid collider of a body is found by queries through the
//    rigid body itself (same shape, same place); the colliders of a body of
//    several, and its triggers, are query-only objects that follow it;
//  - a character capsule is a kinematic object the mover places.
// The broadphase filter keeps Bullet's contact work to pairs with at least one
// dynamic body; triggers are found after each step by TriggerTracker.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/check.hpp"
#include "platform/physics3d/PhysicsWorld.hpp"
#include "platform/physics3d/TriggerTracker.hpp"

namespace vl {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVl(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toVl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// What a Bullet collision object stands for (kept in its user index 2).
enum class ObjectRole : int {
  Collider = 1,  ///< a static (or code-moved) collider; user index = collider slot
  BodyPart = 2,  ///< the query object of a collider on a body; user index = collider slot
  Body = 3,      ///< a body's rigid body for the solver; user index = body slot
  Capsule = 4,   ///< a character capsule; user index = collider slot
};

inline ObjectRole roleOf(const btCollisionObject* o) { return static_cast<ObjectRole>(o->getUserIndex2()); }

/// The mover that owns a capsule collider, as the world sees it.
class CapsuleOwner {
 public:
  virtual ~CapsuleOwner() = default;
  /// Code moved the capsule's object through the world's collider interface.
  virtual void teleportTo(Vec3 position) = 0;
  /// The world is being destroyed; the owner must not touch it again.
  virtual void worldGone() = 0;
};

/// One collider.
struct ColliderSlot {
  std::uint32_t generation = 0;
  bool alive = false;
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float height = 2.f;
  std::vector<btScalar> meshVertices;  // in the object's own units
  std::vector<btScalar> meshBaked;     // scaled; Bullet points into it
  std::vector<int> meshIndices;
  Vec3 center{0.f};
  bool isTrigger = false;
  bool enabled = true;
  std::uint32_t layer = 0;
  std::uint32_t mask = kAllLayers;
  std::uint64_t user = 0;
  PhysicsPlacement placement;
  BodyId body;
  std::uint32_t bodySlot = 0;
  btTransform localInBody = btTransform::getIdentity();  // shape transform relative to the body origin
  bool kinematic = false;                                // static collider that code has moved
  CapsuleOwner* capsule = nullptr;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;  // its own object is in Bullet's world
  bool viaBody = false;  // its body's rigid body stands for it (the body's one solid collider)
  // A body's collider keeps the trigger overlaps it was last found in, and
  // they are looked for again only after it or something it can meet changed.
  std::vector<TriggerOverlap> overlaps;
  bool overlapsStale = true;
  // Its leaf in the world's tree of trigger bounds while it is an enabled
  // static trigger, and whether that leaf is to be brought up to date.
  btDbvtNode* triggerLeaf = nullptr;
  bool triggerLeafStale = false;

  bool mobile() const { return body.valid() || capsule; }
};

/// One body.
struct BodySlot {
  std::uint32_t generation = 0;
  bool alive = false;
  float mass = 1.f;
  bool useGravity = true;
  bool kinematic = false;
  float linearDrag = 0.f;
  float angularDrag = 0.05f;
  std::uint64_t user = 0;
  std::vector<std::uint32_t> parts;           // collider slots attached to it
  std::unique_ptr<btCompoundShape> compound;  // its solid, enabled parts when more than one
  int plain = -1;  // the collider slot whose own shape the rigid body has, when it has one solid part
  btTransform principal = btTransform::getIdentity();  // rigid body transform = origin × principal
  btVector3 inertia{1, 1, 1};
  std::unique_ptr<btRigidBody> rb;
  bool partsDirty = false;   // parts' query objects lag behind the rigid body
  bool pendingAdd = false;   // waits in Impl::pendingAdds to enter the world
  bool awakeBefore = false;  // awake as the last step began
  bool stepped = true;       // awake before or after the last step
};

/// Broadphase filter: which pairs Bullet computes contacts for.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(const WorldDef& def);
  ~Impl();

  WorldDef def;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btEmptyShape> emptyShape;
  PairFilter filter;

  std::vector<ColliderSlot> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<std::uint32_t> freeBodies;
  bool anyPartsDirty = false;
  std::vector<std::uint32_t> pendingAdds;  // body slots, in the order they were added
  int triggerCount = 0;                    // live triggers, enabled or not
  TriggerTracker triggers;
  // The enabled static triggers' bounds alone (each leaf's data is the
  // collider slot), so that a moving solid looks for the volumes it is in
  // among them rather than among everything near it; the leaves of the
  // triggers that changed are brought up to date before each search.
  btDbvt triggerTree;
  std::vector<std::uint32_t> staleTriggerLeaves;
  std::vector<TriggerOverlap> overlapScratch;
  // Since the last trigger search some static trigger appeared, went, moved
  // or changed: every moving solid must look again.
  bool triggersChanged = true;

  ColliderSlot& collider(ColliderId id);
  const ColliderSlot& collider(ColliderId id) const;
  BodySlot& body(BodyId id);
  const BodySlot& body(BodyId id) const;
  ColliderId idOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }
  BodyId bodyIdOf(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
  std::uint32_t allocCollider();

  /// World transform of a collider's shape from its object placement.
  static btTransform shapeTransform(const ColliderSlot& c, const PhysicsPlacement& p);
  /// Builds the Bullet shape for the slot's sizes at that scale.
  void buildShape(ColliderSlot& c, Vec3 scale);
  void addObject(ColliderSlot& c);
  void removeObject(ColliderSlot& c);
  /// Re-adds the object so that the broadphase re-runs the pair filter for it.
  void refreshObject(ColliderSlot& c);
  /// Rebuilds a body's compound, centre of mass and inertia from its parts.
  void rebuildBody(std::uint32_t bodySlot);
  /// Puts a body in the world before the next step or query (a body made
  /// with its colliders, as a template copy is, enters the broadphase once).
  void addBodyToWorld(BodySlot& b);
  void flushPendingAdds();
  void enterWorld(BodySlot& b);
  /// Mass, inertia, kinematic flag and gravity of the rigid body from the slot.
  void applyMassProps(BodySlot& b);
  /// Moves the query objects of every body the solver moved.
  void syncBodyParts();
  /// A collider appeared, went, moved or changed: the trigger searches it can
  /// be part of are to be done again.
  void touched(ColliderSlot& c) {
    c.overlapsStale = true;
    if (c.isTrigger && !c.mobile()) triggersChanged = true;
    if (((c.isTrigger && !c.mobile()) || c.triggerLeaf) && !c.triggerLeafStale) {
      c.triggerLeafStale = true;
      staleTriggerLeaves.push_back(static_cast<std::uint32_t>(&c - colliders.data()));
    }
  }
  /// Takes a collider that goes out of the tree of trigger bounds at once.
  void dropTriggerLeaf(ColliderSlot& c) {
    if (c.triggerLeaf) triggerTree.remove(c.triggerLeaf);
    c.triggerLeaf = nullptr;
  }
  /// Wakes sleeping bodies whose bounds touch a collider that moves or goes away.
  void wakeAround(const btCollisionObject& o);
  /// Origin placement of a body now.
  btTransform bodyOrigin(const BodySlot& b) const;

  /// Adds the collider of a character capsule (centre offset, radius, total height).
  ColliderId addCapsule(CapsuleOwner* owner, Vec3 position, Vec3 center, float radius, float height,
                        std::uint32_t layer, std::uint32_t mask, std::uint64_t user);
  /// Moves a capsule collider's object and resizes it when radius/height changed.
  void placeCapsule(std::uint32_t slot, Vec3 position, float radius, float height);
  void removeCapsule(std::uint32_t slot);
  /// Whether two colliders' layers and masks let them meet.
  /// The collider slot a broadphase object stands for; -1 for the rigid body
  /// of a body of several colliders (queries see those through their own).
  int colliderSlotOf(const btCollisionObject* o) const {
    if (roleOf(o) != ObjectRole::Body) return o->getUserIndex();
    return bodies[static_cast<std::uint32_t>(o->getUserIndex())].plain;
  }
  /// The object queries meet for a collider.
  btCollisionObject* broadphaseObject(const ColliderSlot& c) const {
    return c.viaBody ? bodies[c.bodySlot].rb.get() : c.object.get();
  }
  /// Whether queries meet the collider now.
  bool present(const ColliderSlot& c) const { return c.inWorld || (c.viaBody && bodies[c.bodySlot].rb->isInWorld()); }
  static bool layersMeet(const ColliderSlot& a, std::uint32_t layer, std::uint32_t mask) {
    return (a.mask & (1u << layer)) != 0 && (mask & (1u << a.layer)) != 0;
  }
};

}  // namespace vl
