/*
 * Keeps slots of colliders and bodies in line with a Bullet world and runs that world one step at
 * a time. An id is a slot index with a generation, so a slot that was used again refuses ids from
 * before. Changes to a collider go to its slot and its Bullet object, and for one on a body they
 * end in rebuildBody. Sleeping bodies do not notice when a support goes or moves, so such changes
 * wake the neighbours by hand. A step applies drag, simulates, marks the parts of awake bodies as
 * out of date, syncs them if there are triggers, and hands the overlaps to the tracker.
 */
#include "platform/physics3d/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics3d/WorldInternals.hpp"

namespace vl {

namespace {

// Bullet rounds box corners by the margin; thin boxes get a thinner one so
// that their core never turns inside out.
constexpr float kMaxBoxMargin = 0.04f;
// The least half extent or radius a box, sphere or capsule is built with, so that a scale of 0
// still leaves a shape with some volume.
constexpr float kMinSize = 1e-4f;

btTransform toBtTransform(const PhysicsPlacement& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

// Rounds of the contact solver each step (Bullet's own is 10): piles and
// stacks of four stand as well with four, at half the cost.
constexpr int kSolverIterations = 4;
// Seconds a body keeps under its sleeping speeds before it falls asleep
// (Bullet's own is 2): a dropped crate rests within half a second.
constexpr float kSleepAfter = 0.3f;

// Placements synced in from the scene graph every frame carry rounding noise;
// changes below these are not moves.
constexpr float kSamePosition = 1e-5f;
// Measured between matching rows of the two rotation matrices; for a tiny turn that is at most the
// angle in radians.
constexpr float kSameRotation = 1e-5f;
// A share of the scale, not an absolute amount: at a scale of 100 a change of 0.0005 is still no
// change.
constexpr float kSameScale = 1e-5f;

bool sameTransform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kSamePosition * kSamePosition) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kSameRotation * kSameRotation) return false;
  return true;
}

// The limit is taken from b and reaches 0 where b is 0, so the comparison must allow equality or
// two zero scales would count as different.
bool sameScale(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kSameScale) * glm::abs(b))); }

}  // namespace

PhysicsWorld::Impl::Impl(const WorldDef& d) : def(d) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The Bullet world keeps plain pointers to these four parts, so they must exist before it and
  // outlive it.
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(toBt(def.gravity));
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // Static and query objects get their bounds updated when they move, not every step.
  world->setForceUpdateAllAabbs(false);
  // Pairs are sorted before they are solved, since the order of contacts changes the result;
  // without this, equal runs could drift apart.
  world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  world->getSolverInfo().m_numIterations = kSolverIterations;
  // How long a body keeps under its sleeping speeds before it falls asleep.
  // Bullet keeps this for the whole program; every world here uses the same.
  gDeactivationTime = kSleepAfter;
  emptyShape = std::make_unique<btEmptyShape>();
}

// Everything is taken out of the Bullet world here, while the shapes and objects still exist.
// Capsules are told first, before their collider's object leaves the world.
PhysicsWorld::Impl::~Impl() {
  for (ColliderSlot& c : colliders)
    if (c.alive && c.capsule) c.capsule->worldGone();
  for (BodySlot& b : bodies)
    if (b.alive && b.rb->isInWorld()) world->removeRigidBody(b.rb.get());
  for (ColliderSlot& c : colliders)
    if (c.alive) removeObject(c);
}

ColliderSlot& PhysicsWorld::Impl::collider(ColliderId id) {
  // The index is tested first, as the later tests read the slot. A matching generation is what
  // tells this collider from a later one in the same slot.
  VL_CHECK(id.index < colliders.size() && colliders[id.index].alive && colliders[id.index].generation == id.generation,
           "collider id is unknown or was removed");
  return colliders[id.index];
}
const ColliderSlot& PhysicsWorld::Impl::collider(ColliderId id) const { return const_cast<Impl*>(this)->collider(id); }
BodySlot& PhysicsWorld::Impl::body(BodyId id) {
  VL_CHECK(id.index < bodies.size() && bodies[id.index].alive && bodies[id.index].generation == id.generation,
           "body id is unknown or was removed");
  return bodies[id.index];
}
const BodySlot& PhysicsWorld::Impl::body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }

// Takes a freed slot if there is one, else a new one at the end, and resets it to defaults under
// the next generation.
std::uint32_t PhysicsWorld::Impl::allocCollider() {
  std::uint32_t i;
  if (!freeColliders.empty()) {
    i = freeColliders.back();
    freeColliders.pop_back();
  } else {
    i = static_cast<std::uint32_t>(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& c = colliders[i];
  std::uint32_t gen = c.generation + 1;
  c = ColliderSlot{};
  // A live slot never has generation 0: after 4294967295 the count wraps to 0 and is set to 1.
  c.generation = gen == 0 ? 1 : gen;
  c.alive = true;
  return i;
}

// The centre is given in the object's own space, so it is scaled first and then turned and moved
// with the placement. A centre of 1 on x at scale 2 lies 2 along the object's x axis.
btTransform PhysicsWorld::Impl::shapeTransform(const ColliderSlot& c, const PhysicsPlacement& p) {
  return toBtTransform(p) * btTransform(btQuaternion::getIdentity(), toBt(c.center * p.scale));
}

// Bullet's transform equals the body's origin times principal, so multiplying by the inverse gives
// the origin back. If principal is a plain shift of 0.5 up, an unrotated Bullet position at y 2
// means an origin at y 1.5.
btTransform PhysicsWorld::Impl::bodyOrigin(const BodySlot& b) const {
  return b.rb->getWorldTransform() * b.principal.inverse();
}

// Makes c.shape from the unscaled sizes in the slot, so repeated scaling never builds up error.
// Sizes use the scale without its sign, while mesh vertices keep the sign and are mirrored by it.
void PhysicsWorld::Impl::buildShape(ColliderSlot& c, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  switch (c.kind) {
    case ShapeKind::Box: {
      Vec3 he = glm::max(c.halfExtents * s, Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(toBt(he));
      // At most half of the thinnest half extent: 0.02 gives a margin of 0.01, and from 0.08
      // upwards the cap of 0.04 holds.
      box->setMargin(std::min(kMaxBoxMargin, 0.5f * std::min({he.x, he.y, he.z})));
      c.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      // A sphere cannot be stretched, so the largest axis of the scale sets its radius.
      c.shape = std::make_unique<btSphereShape>(std::max(c.radius * std::max({s.x, s.y, s.z}), kMinSize));
      break;
    case ShapeKind::Capsule: {
      float r = std::max(c.radius * std::max(s.x, s.z), kMinSize);
      // The height runs from tip to tip and Bullet wants only the straight part between the caps.
      // Radius 0.5 and height 2 at scale (1, 2, 3) give r 1.5, h 4 and a straight part of 1. A
      // height below two radii is raised to them, which leaves a ball.
      float h = std::max(c.height * s.y, 2.f * r);
      c.shape = std::make_unique<btCapsuleShape>(r, h - 2.f * r);
      break;
    }
    case ShapeKind::Mesh: {
      // The scale is baked into the vertices; Bullet keeps pointers to both arrays.
      std::vector<btScalar> baked(c.meshVertices.size());
      for (std::size_t i = 0; i + 2 < baked.size(); i += 3) {
        baked[i] = c.meshVertices[i] * scale.x;
        baked[i + 1] = c.meshVertices[i + 1] * scale.y;
        baked[i + 2] = c.meshVertices[i + 2] * scale.z;
      }
      c.meshBaked = std::move(baked);
      // The arrays are read through these pointers for as long as the shape lives, so meshIndices
      // and meshBaked must not be resized meanwhile.
      c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(c.meshBaked.size() / 3), c.meshBaked.data(), 3 * static_cast<int>(sizeof(btScalar)));
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
      break;
    }
  }
}

void PhysicsWorld::Impl::addObject(ColliderSlot& c) {
  // A collider already in the world, or marked viaBody, is left alone, so callers may ask for an
  // add without checking first.
  if (c.inWorld || c.viaBody) return;
  // Each layer is one bit: layer 3 gives 8. The unsigned 1 keeps the shift valid up to layer 31.
  int group = static_cast<int>(1u << c.layer);
  int mask = static_cast<int>(c.mask);
  btCollisionObject* o = c.object.get();
  int flags = o->getCollisionFlags();
  if (c.isTrigger)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  switch (roleOf(o)) {
    case ObjectRole::Collider:
      world->addRigidBody(static_cast<btRigidBody*>(o), group, mask);
      // Bullet works out a kinematic object's velocity only while it is awake, so it must never
      // fall asleep.
      if (c.kinematic) o->forceActivationState(DISABLE_DEACTIVATION);
      break;
    case ObjectRole::BodyPart:
      world->addCollisionObject(o, group, mask);
      // Query-only: kept out of Bullet's per-step bounds update and islands.
      o->forceActivationState(ISLAND_SLEEPING);
      break;
    case ObjectRole::Capsule:
      world->addCollisionObject(o, group, mask);
      // Staying awake keeps the capsule in the bounds update of each step, which skips sleeping
      // objects.
      o->forceActivationState(DISABLE_DEACTIVATION);
      break;
    case ObjectRole::Body: VL_CHECK(false, "a body is not a collider");
  }
  c.inWorld = true;
}

void PhysicsWorld::Impl::removeObject(ColliderSlot& c) {
  if (!c.inWorld) return;
  // For a rigid body Bullet passes this call on to removeRigidBody, so one call serves every kind
  // of collider.
  world->removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Leaving and entering again gives the object a new broadphase entry, so its pairs are filtered
// afresh with the present flags, layer and mask.
void PhysicsWorld::Impl::refreshObject(ColliderSlot& c) {
  if (!c.inWorld) return;
  removeObject(c);
  addObject(c);
}

// Wakes the bodies whose bounds meet those of o, grown by 0.05 on each side so that bodies merely
// resting on it are reached too. It uses the object's present shape and transform, so call it
// before a removal and on both sides of a jump.
void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (roleOf(other) == ObjectRole::Body) other->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase->aabbTest(lo - pad, hi + pad, waker);
}

PhysicsWorld::PhysicsWorld(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::addCollider(const ColliderDef& def) {
  Impl& w = *impl_;
  VL_CHECK(def.layer < 32, "collider layer must be 0…31");
  VL_CHECK(finite(def.placement.position) && finite(def.center), "collider placement must be finite");
  switch (def.shape) {
    case ShapeKind::Box:
      VL_CHECK(def.halfExtents.x > 0 && def.halfExtents.y > 0 && def.halfExtents.z > 0,
               "box half extents must be above 0");
      break;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      VL_CHECK(def.radius > 0 && def.height > 0, "sphere and capsule sizes must be above 0");
      break;
    case ShapeKind::Mesh:
      VL_CHECK(!def.indices.empty() && def.indices.size() % 3 == 0, "a mesh needs three indices per triangle");
      for (std::uint32_t i : def.indices) VL_CHECK(i < def.vertices.size(), "mesh index out of range");
      VL_CHECK(!def.body.valid(), "a mesh collider cannot belong to a body; use boxes, spheres or capsules");
      break;
  }
  // The last check on the definition; all of them run before a slot is taken.
  BodySlot* b = def.body.valid() ? &w.body(def.body) : nullptr;

  std::uint32_t i = w.allocCollider();
  ColliderSlot& c = w.colliders[i];
  c.kind = def.shape;
  c.halfExtents = def.halfExtents;
  c.radius = def.radius;
  c.height = def.height;
  c.center = def.center;
  c.isTrigger = def.isTrigger;
  c.enabled = def.enabled;
  c.layer = def.layer;
  c.mask = def.mask;
  c.user = def.user;
  c.placement = def.placement;
  if (def.shape == ShapeKind::Mesh) {
    // Each vertex becomes three numbers in a row, so index n of the mesh stands for entries 3n to
    // 3n + 2.
    for (Vec3 v : def.vertices) c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
    c.meshIndices.assign(def.indices.begin(), def.indices.end());
  }
  w.buildShape(c, def.placement.scale);

  btTransform t = Impl::shapeTransform(c, def.placement);
  if (b) {
    c.body = def.body;
    c.bodySlot = def.body.index;
    btTransform origin = w.bodyOrigin(*b);
    // The offset is kept relative to the body's origin and not to Bullet's centre of mass frame,
    // which can shift when colliders come or go.
    c.localInBody = origin.inverse() * t;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(origin * c.localInBody);
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c.object->setUserIndex2(static_cast<int>(ObjectRole::BodyPart));
  } else {
    // A mass of 0 makes the body static for Bullet. There is no motion state, so its transform is
    // set and read directly.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    info.m_startWorldTransform = t;
    c.object = std::make_unique<btRigidBody>(info);
    c.object->setUserIndex2(static_cast<int>(ObjectRole::Collider));
  }
  c.object->setUserIndex(static_cast<int>(i));
  // Disabled triggers are counted too; enabling and disabling leave the count as it is.
  if (c.isTrigger) ++w.triggerCount;
  w.touched(c);
  // A body's collider gets its place in the broadphase as its body is rebuilt.
  if (c.enabled && !b) w.addObject(c);
  if (b) {
    // The part must be on the list before the rebuild, which works from it.
    b->parts.push_back(i);
    w.rebuildBody(def.body.index);
  }
  return w.idOf(i);
}

void PhysicsWorld::removeCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderSlot& c = w.collider(id);
  VL_CHECK(!c.capsule, "a character capsule's collider is removed with its mover");
  // Before the removal, while the object still has its shape and place.
  if (w.present(c)) w.wakeAround(*c.object);
  w.removeObject(c);
  w.touched(c);
  if (c.isTrigger) --w.triggerCount;
  if (c.body.valid()) {
    BodySlot& b = w.bodies[c.bodySlot];
    std::erase(b.parts, id.index);
    // The compound must let go of the shape before the shape goes.
    w.rebuildBody(c.bodySlot);
  }
  // A leaf of the trigger tree holds only the slot index, so it must go before the slot can be
  // given to another collider.
  w.dropTriggerLeaf(c);
  // The generation survives the reset, so the next collider here gets a higher one and this id
  // stays refused.
  std::uint32_t gen = c.generation;
  c = ColliderSlot{};
  c.generation = gen;
  w.freeColliders.push_back(id.index);
}

bool PhysicsWorld::contains(ColliderId id) const {
  const Impl& w = *impl_;
  return id.index < w.colliders.size() && w.colliders[id.index].alive &&
         w.colliders[id.index].generation == id.generation;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  Impl& w = *impl_;
  ColliderSlot& c = w.collider(id);
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  w.touched(c);
  if (enabled) {
    w.addObject(c);
  } else {
    if (w.present(c)) w.wakeAround(*c.object);
    w.removeObject(c);
  }
  if (c.body.valid()) w.rebuildBody(c.bodySlot);
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const { return impl_->collider(id).enabled; }

void PhysicsWorld::setColliderPlacement(ColliderId id, const PhysicsPlacement& p, MoveMode mode) {
  Impl& w = *impl_;
  ColliderSlot& c = w.collider(id);
  VL_CHECK(finite(p.position) && finite(p.scale), "collider placement must be finite");
  if (c.capsule) {
    c.capsule->teleportTo(p.position);
    return;
  }
  // Compared with what Bullet holds and the scale the shape was built for, not with the last call,
  // so slow creep adds up. Growing from 1 by 0.000006 a frame is ignored once; the second frame
  // makes 0.000012 and counts as a change.
  if (!c.body.valid() && sameScale(p.scale, c.placement.scale) &&
      sameTransform(Impl::shapeTransform(c, p), c.object->getWorldTransform())) {
    // Not a move: a static collider stays static, and its shape keeps the scale it was built for.
    c.placement.position = p.position;
    c.placement.rotation = p.rotation;
    return;
  }
  w.touched(c);
  if (!sameScale(p.scale, c.placement.scale)) {
    // A new size: a new shape, and Bullet must forget what it cached for the old one.
    bool wasIn = c.inWorld;
    w.removeObject(c);
    // The old shape is held until the end of this block, because the object and a body's compound
    // point at it until both have been given the new one.
    std::unique_ptr<btCollisionShape> old = std::move(c.shape);
    auto oldMesh = std::move(c.meshInterface);
    w.buildShape(c, p.scale);
    c.object->setCollisionShape(c.shape.get());
    if (c.body.valid()) w.rebuildBody(c.bodySlot);
    if (wasIn) w.addObject(c);
  }
  c.placement = p;
  btTransform t = Impl::shapeTransform(c, p);
  if (c.body.valid()) {
    BodySlot& b = w.bodies[c.bodySlot];
    btTransform origin = w.bodyOrigin(b);
    // The placement is in world space and the body wants an offset: with an unrotated body at x 5,
    // a collider placed at x 7 sits at 2.
    btTransform local = origin.inverse() * t;
    if (sameTransform(local, c.localInBody)) return;
    c.localInBody = local;
    c.object->setWorldTransform(origin * local);
    if (c.inWorld) w.world->updateSingleAabb(c.object.get());
    w.rebuildBody(c.bodySlot);
    return;
  }
  auto* rb = static_cast<btRigidBody*>(c.object.get());
  if (mode == MoveMode::Carry && !c.kinematic) {
    // First move by code: from now on Bullet derives its velocity from each move.
    c.kinematic = true;
    bool wasIn = c.inWorld;
    // Bullet sorts static bodies from the rest as they are added, so the flag has to change while
    // the object is out of the world.
    w.removeObject(c);
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
    if (wasIn) {
      w.addObject(c);
      w.wakeAround(*rb);
    }
  }
  // The bodies around the old place lose their support, and those around the new one are woken
  // after the move, further down.
  if (mode == MoveMode::Teleport && c.inWorld) w.wakeAround(*rb);
  rb->setWorldTransform(t);
  if (mode == MoveMode::Teleport) {
    // Bullet takes the velocity of a kinematic object from the gap between this transform and the
    // new one. Left behind, a jump of 10 units in a step of 0.02 s would become 500 units per
    // second and fling whatever it touches.
    rb->setInterpolationWorldTransform(t);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (c.inWorld) {
    // The step skips the bounds of sleeping objects, and queries may come before the next step, so
    // the bounds are updated here.
    w.world->updateSingleAabb(rb);
    if (mode == MoveMode::Teleport) w.wakeAround(*rb);
  }
}

PhysicsPlacement PhysicsWorld::colliderPlacement(ColliderId id) const {
  Impl& w = *impl_;
  const ColliderSlot& c = w.collider(id);
  if (!c.body.valid()) return c.placement;
  // A step only marks the parts of moving bodies, so they must be synced before the transform
  // below is read.
  w.syncBodyParts();
  // Undoes shapeTransform: taking the scaled centre off again leaves the placement of the object
  // itself.
  btTransform t = c.object->getWorldTransform() *
                  btTransform(btQuaternion::getIdentity(), toBt(c.center * c.placement.scale)).inverse();
  return {toVl(t.getOrigin()), toVl(t.getRotation()), c.placement.scale};
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool isTrigger) {
  Impl& w = *impl_;
  ColliderSlot& c = w.collider(id);
  VL_CHECK(!c.capsule, "a character capsule cannot be a trigger");
  if (c.isTrigger == isTrigger) return;
  // Called on both sides of the change, once as the old kind and once as the new.
  w.touched(c);
  c.isTrigger = isTrigger;
  w.touched(c);
  w.triggerCount += isTrigger ? 1 : -1;
  // Pairs Bullet already made for it were filtered as the old kind.
  w.refreshObject(c);
  if (c.body.valid()) w.rebuildBody(c.bodySlot);
}

bool PhysicsWorld::colliderIsTrigger(ColliderId id) const { return impl_->collider(id).isTrigger; }
std::uint64_t PhysicsWorld::colliderUser(ColliderId id) const { return impl_->collider(id).user; }
BodyId PhysicsWorld::colliderBody(ColliderId id) const { return impl_->collider(id).body; }

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  VL_CHECK(std::isfinite(dt) && dt > 0, "a physics step needs a positive length");
  w.flushPendingAdds();
  for (BodySlot& b : w.bodies) {
    if (!b.alive) continue;
    // Noted before the simulation, as a body may fall asleep or be woken during it.
    b.awakeBefore = b.rb->isActive();
    if (b.kinematic || !b.awakeBefore) continue;
    // Drag as damping per second: v ← v / (1 + d·dt), before this step's forces.
    if (b.linearDrag > 0) b.rb->setLinearVelocity(b.rb->getLinearVelocity() / (1.f + b.linearDrag * dt));
    if (b.angularDrag > 0) b.rb->setAngularVelocity(b.rb->getAngularVelocity() / (1.f + b.angularDrag * dt));
  }
  // One step of exactly dt: no accumulator, no interpolation, same result every run.
  w.world->stepSimulation(dt, 0);
  for (BodySlot& b : w.bodies) {
    if (!b.alive) continue;
    // Awake at either end counts as moved; only a body asleep both before and after is reported as
    // still.
    b.stepped = b.awakeBefore || b.rb->isActive();
    if (b.parts.empty() || !b.rb->isActive()) continue;
    b.partsDirty = true;
    w.anyPartsDirty = true;
  }
  // The tracker swaps this list with its own, so it comes back holding an earlier step's overlaps
  // and must be emptied.
  w.overlapScratch.clear();
  if (w.triggerCount > 0) {
    w.syncBodyParts();
    collectTriggerOverlaps(w, w.overlapScratch);
  }
  // Runs even when there are no triggers left: the empty list is what ends the pairs of the last
  // step with an Exit.
  w.triggers.update(w.overlapScratch);
}

// The next step refills this list, so a caller that needs the reports for longer must copy them.
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->triggers.events(); }

void PhysicsWorld::syncPlacements() { impl_->syncBodyParts(); }

bool PhysicsWorld::queriesHitTriggers() const { return impl_->def.queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool on) { impl_->def.queriesHitTriggers = on; }
Vec3 PhysicsWorld::gravity() const { return impl_->def.gravity; }

}  // namespace vl
