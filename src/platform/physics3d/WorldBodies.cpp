// Bodies: their rigid bodies, compounds of their colliders, mass and drag.

#include <cmath>
#include <numbers>

#include "platform/physics3d/PhysicsWorld.hpp"
#include "platform/physics3d/WorldInternals.hpp"

namespace vl {

namespace {

// Resting bodies fall asleep below these speeds (units/s, rad/s) held for
// 0.3 s (the world's kSleepAfter).
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;

// Only rotation and position are taken over; p.scale is dropped, because a Bullet transform is
// rigid.
btTransform toBtTransform(const PhysicsPlacement& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

// The weight by which rebuildBody shares a body's mass among several colliders. A shape type not
// listed here weighs 0, so next to a collider that has volume it gets no mass.
float shapeVolume(const btCollisionShape& s) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
      return 8.f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape&>(s).getRadius();
      return 4.f / 3.f * pi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      float r = c.getRadius();
      // A cylinder between the cap centres plus one sphere made of the two half-sphere caps:
      // radius 0.5 and half height 0.5 give 0.785 + 0.524 = 1.309.
      return pi * r * r * (2.f * c.getHalfHeight()) + 4.f / 3.f * pi * r * r * r;
    }
    default: return 0.f;
  }
}

}  // namespace

// Only queues the body; flushPendingAdds does the adding. The slot is read back from the rigid
// body's user index, so that must be set first. The flag keeps a body rebuilt several times in a
// row to one entry.
void PhysicsWorld::Impl::addBodyToWorld(BodySlot& b) {
  if (b.pendingAdd) return;
  b.pendingAdd = true;
  pendingAdds.push_back(std::uint32_t(b.rb->getUserIndex()));
}

void PhysicsWorld::Impl::flushPendingAdds() {
  for (std::uint32_t slot : pendingAdds) {
    BodySlot& b = bodies[slot];
    // A queued body may have been removed since, and its slot even reused, which leaves the slot
    // in the list twice. The first entry clears the flag, so the second is skipped.
    if (!b.alive || !b.pendingAdd) continue;
    b.pendingAdd = false;
    if (!b.rb->isInWorld()) enterWorld(b);
  }
  pendingAdds.clear();
}

// The rigid body has one broadphase proxy for all its solid colliders, so it carries the union of
// their layers and masks: parts on layers 1 and 3 give group 2 | 8 = 10. Without solid colliders
// both are 0 and PairFilter turns down every pair, yet the body still moves.
void PhysicsWorld::Impl::enterWorld(BodySlot& b) {
  std::uint32_t group = 0, mask = 0;
  for (std::uint32_t part : b.parts) {
    const ColliderSlot& c = colliders[part];
    if (!c.enabled || c.isTrigger) continue;
    group |= 1u << c.layer;
    mask |= c.mask;
  }
  world->addRigidBody(b.rb.get(), static_cast<int>(group), static_cast<int>(mask));
  // The state is forced because Bullet's setActivationState does not leave DISABLE_DEACTIVATION; a
  // body that was kinematic could otherwise not fall asleep again.
  if (b.kinematic || !def.allowSleeping)
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
  else
    b.rb->forceActivationState(ACTIVE_TAG);
  b.rb->setDeactivationTime(0);
}

// Works from the slot alone, so it can be called again after any change of mass, kinematic flag or
// gravity. Mass comes before gravity, since Bullet's setGravity multiplies the acceleration by the
// mass it holds at that moment.
void PhysicsWorld::Impl::applyMassProps(BodySlot& b) {
  btVector3 gravity = toBt(def.gravity);
  btRigidBody& rb = *b.rb;
  if (b.kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps with mass 0 has just marked the object static; that flag is swapped for the
    // kinematic one.
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setMassProps(b.mass, b.inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // The world-space inertia depends on the body's rotation, so rebuildBody sets the transform
  // before it calls this.
  rb.updateInertiaTensor();
  if (b.useGravity && !b.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(gravity);
  } else {
    // Without this flag Bullet would give the body the world's gravity again when it is added or
    // when the world's gravity changes.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Runs whenever the set of solid colliders changes what the rigid body is made of. The body's
// origin stays put while its centre of mass may shift, so the rigid body's transform changes
// although nothing visibly moves.
void PhysicsWorld::Impl::rebuildBody(std::uint32_t slot) {
  BodySlot& b = bodies[slot];
  btRigidBody& rb = *b.rb;
  // Both origins must be read before b.principal changes. Unrotated, a rigid body at y = 5 with a
  // principal offset of 1 has its origin at 4; if the new offset is 2, the rigid body ends up at
  // 6.
  btTransform origin = bodyOrigin(b);
  btTransform originBefore = rb.getInterpolationWorldTransform() * b.principal.inverse();
  // Taken out while its shape changes; addBodyToWorld queues it again at the end, and enterWorld
  // then works out its layers and mask afresh.
  if (rb.isInWorld()) world->removeRigidBody(&rb);

  std::vector<std::uint32_t> solid;
  for (std::uint32_t part : b.parts)
    if (colliders[part].enabled && !colliders[part].isTrigger) solid.push_back(part);
  std::unique_ptr<btCompoundShape> compound;
  b.plain = -1;
  if (solid.size() == 1) {
    // One collider: the rigid body takes its shape as it is (no compound
    // between them) and turns about its centre, on the shape's own axes.
    const ColliderSlot& c = colliders[solid[0]];
    b.plain = static_cast<int>(solid[0]);
    b.principal = c.localInBody;
    c.shape->calculateLocalInertia(b.mass, b.inertia);
    rb.setCollisionShape(c.shape.get());
  } else if (!solid.empty()) {
    // No bounds tree is built inside the compound.
    compound = std::make_unique<btCompoundShape>(false);
    std::vector<btScalar> masses;
    float totalVolume = 0.f;
    for (std::uint32_t part : solid) {
      const ColliderSlot& c = colliders[part];
      compound->addChildShape(c.localInBody, c.shape.get());
      masses.push_back(shapeVolume(*c.shape));
      totalVolume += masses.back();
    }
    // The mass is spread over the colliders by volume; the body turns about
    // the centre of mass that gives.
    for (btScalar& m : masses) m = totalVolume > 0.f ? b.mass * m / totalVolume : b.mass / float(masses.size());
    compound->calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
    // Bullet turns a rigid body about its own origin, so the children are re-expressed relative to
    // the centre of mass. The colliders' localInBody stays relative to the body's origin. Bounds
    // are recomputed once after the loop, not per child.
    btTransform inv = b.principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
    compound->recalculateLocalAabb();
    rb.setCollisionShape(compound.get());
  } else {
    b.principal.setIdentity();
    // Equal to the inertia of a solid unit cube, m * (1 + 1) / 12, so a body without solid
    // colliders can still be turned.
    b.inertia = btVector3(1, 1, 1) * (b.mass / 6.f);
    rb.setCollisionShape(emptyShape.get());
  }
  // The old compound goes only now that the rigid body no longer points at it.
  b.compound = std::move(compound);
  // The one solid collider is met through the rigid body; any other enabled
  // collider of the body through its own object.
  for (std::uint32_t part : b.parts) {
    ColliderSlot& c = colliders[part];
    c.viaBody = static_cast<int>(part) == b.plain;
    if (c.viaBody)
      removeObject(c);
    else if (c.enabled)
      addObject(c);
  }
  rb.setWorldTransform(origin * b.principal);
  rb.setInterpolationWorldTransform(originBefore * b.principal);
  applyMassProps(b);
  addBodyToWorld(b);
}

// Queries call this first. Waiting bodies enter the world before the early return, since they can
// be pending when no parts are dirty.
void PhysicsWorld::Impl::syncBodyParts() {
  if (!pendingAdds.empty()) flushPendingAdds();
  if (!anyPartsDirty) return;
  for (BodySlot& b : bodies) {
    if (!b.alive || !b.partsDirty) continue;
    btTransform origin = bodyOrigin(b);
    for (std::uint32_t part : b.parts) {
      ColliderSlot& c = colliders[part];
      // The object is placed even when it is not in the world, as for a collider met through its
      // rigid body; only the bounds update needs it to be there.
      c.object->setWorldTransform(origin * c.localInBody);
      if (c.inWorld) world->updateSingleAabb(c.object.get());
      touched(c);
    }
    b.partsDirty = false;
  }
  anyPartsDirty = false;
}

BodyId PhysicsWorld::addBody(const BodyDef& def) {
  Impl& w = *impl_;
  // A kinematic body needs a mass above 0 too: the slot keeps it for when setKinematic makes the
  // body dynamic.
  VL_CHECK(std::isfinite(def.mass) && def.mass > 0, "body mass must be above 0");
  // Written so that NaN fails as well.
  VL_CHECK(def.linearDrag >= 0 && def.angularDrag >= 0, "drag must not be negative");
  VL_CHECK(finite(def.placement.position) && finite(def.velocity), "body placement must be finite");
  std::uint32_t i;
  if (!w.freeBodies.empty()) {
    i = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    i = static_cast<std::uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  // Taken only after emplace_back, which may move all the slots; a BodySlot reference held across
  // addBody can dangle.
  BodySlot& b = w.bodies[i];
  // Raising the generation makes ids of the slot's former body stop matching. On overflow
  // 4294967295 + 1 gives 0, which is replaced by 1, so no body gets generation 0.
  std::uint32_t gen = b.generation + 1;
  b = BodySlot{};
  b.generation = gen == 0 ? 1 : gen;
  b.alive = true;
  b.mass = def.mass;
  b.useGravity = def.useGravity;
  b.kinematic = def.isKinematic;
  b.linearDrag = def.linearDrag;
  b.angularDrag = def.angularDrag;
  b.user = def.user;
  // The empty shape and unit inertia are placeholders that rebuildBody replaces. As b.principal is
  // still identity, the start transform is also the body's origin.
  btRigidBody::btRigidBodyConstructionInfo info(def.mass, nullptr, w.emptyShape.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = toBtTransform(def.placement);
  b.rb = std::make_unique<btRigidBody>(info);
  // Must come before rebuildBody, which queues the body by this index.
  b.rb->setUserIndex(static_cast<int>(i));
  b.rb->setUserIndex2(static_cast<int>(ObjectRole::Body));
  b.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  w.rebuildBody(i);
  if (!b.kinematic) {
    b.rb->setLinearVelocity(toBt(def.velocity));
    b.rb->setAngularVelocity(toBt(def.angularVelocity));
  }
  return w.bodyIdOf(i);
}

// The colliders outlive the body: each gets a new object of its own and a world placement, and
// only then is the slot cleared and freed.
void PhysicsWorld::removeBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot& b = w.body(id);
  btTransform origin = w.bodyOrigin(b);
  if (b.rb->isInWorld()) w.world->removeRigidBody(b.rb.get());
  // Its colliders stay behind as static ones, where the body left them.
  for (std::uint32_t part : b.parts) {
    ColliderSlot& c = w.colliders[part];
    // Read before the steps below change it. A collider met through the rigid body has no object
    // in the world but was still present, so it must be added on its own now.
    bool wasIn = c.inWorld || c.viaBody;
    w.removeObject(c);
    c.viaBody = false;
    w.touched(c);
    // The shape sits at the placement moved by the scaled centre, and this undoes that move: with
    // centre (0, 1, 0) and scale 2, an unrotated shape at y = 5 gives a placement at y = 3.
    btTransform t = (origin * c.localInBody) *
                    btTransform(btQuaternion::getIdentity(), toBt(c.center * c.placement.scale)).inverse();
    c.placement.position = toVl(t.getOrigin());
    c.placement.rotation = toVl(t.getRotation());
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    info.m_startWorldTransform = origin * c.localInBody;
    c.object = std::make_unique<btRigidBody>(info);
    c.object->setUserIndex(static_cast<int>(part));
    c.object->setUserIndex2(static_cast<int>(ObjectRole::Collider));
    c.body = {};
    c.localInBody.setIdentity();
    // Needed again now that c.body is cleared: a trigger counts as static from here on, so this
    // call marks the static triggers as changed and queues its leaf.
    w.touched(c);
    if (wasIn) w.addObject(c);
  }
  std::uint32_t gen = b.generation;
  // Destroys the rigid body, already out of the world, and clears pendingAdd, so an entry left in
  // the queue is skipped. The generation is kept for the next addBody to count on from.
  b = BodySlot{};
  b.generation = gen;
  w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::contains(BodyId id) const {
  const Impl& w = *impl_;
  // A freed slot keeps its last generation, so alive must be tested too.
  return id.index < w.bodies.size() && w.bodies[id.index].alive && w.bodies[id.index].generation == id.generation;
}

// For mass 2 and amount 10, Impulse adds 5 to the speed at once and VelocityChange adds 10. Force
// and Acceleration add up until the next step; over 1/60 s they give about 0.083 and 0.167.
void PhysicsWorld::addForce(BodyId id, Vec3 amount, ForceMode mode) {
  BodySlot& b = impl_->body(id);
  VL_CHECK(finite(amount), "force must be finite");
  if (b.kinematic) return;
  btRigidBody& rb = *b.rb;
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(toBt(amount)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(toBt(amount * b.mass)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(toBt(amount)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + toBt(amount)); break;
  }
  // Bullet does not integrate a sleeping body, so it must be woken for the push to take effect.
  rb.activate(true);
}

Vec3 PhysicsWorld::velocity(BodyId id) const { return toVl(impl_->body(id).rb->getLinearVelocity()); }

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
  BodySlot& b = impl_->body(id);
  VL_CHECK(finite(v), "velocity must be finite");
  // Bullet derives a kinematic body's velocity from its change of transform, so a set one is
  // ignored.
  if (b.kinematic) return;
  b.rb->setLinearVelocity(toBt(v));
  b.rb->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const { return toVl(impl_->body(id).rb->getAngularVelocity()); }

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
  BodySlot& b = impl_->body(id);
  VL_CHECK(finite(v), "angular velocity must be finite");
  if (b.kinematic) return;
  b.rb->setAngularVelocity(toBt(v));
  b.rb->activate(true);
}

PhysicsPlacement PhysicsWorld::placement(BodyId id) const {
  const Impl& w = *impl_;
  btTransform t = w.bodyOrigin(w.body(id));
  return {toVl(t.getOrigin()), toVl(t.getRotation()), Vec3(1.f)};
}

void PhysicsWorld::setBodyPlacement(BodyId id, const PhysicsPlacement& p, MoveMode mode) {
  Impl& w = *impl_;
  BodySlot& b = w.body(id);
  VL_CHECK(finite(p.position), "body placement must be finite");
  btRigidBody& rb = *b.rb;
  // Callers speak of the body's origin, Bullet of the centre of mass. The scale in p has no
  // effect, and placement() reports it as 1.
  btTransform t = toBtTransform(p) * b.principal;
  if (b.kinematic) {
    rb.setWorldTransform(t);
    // Otherwise the interpolation transform stays behind and the next step turns the gap into
    // velocity: 1 unit in 1/60 s is 60 units/s. Teleport closes the gap, so nothing touching the
    // body is swept along.
    if (mode == MoveMode::Teleport) {
      rb.setInterpolationWorldTransform(t);
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  } else {
    // Moves the interpolation transform and the world inertia along as well and keeps the
    // velocity, whatever the mode.
    rb.setCenterOfMassTransform(t);
    rb.activate(true);
  }
  if (rb.isInWorld()) {
    w.world->updateSingleAabb(&rb);
    // Put somewhere else, it forgets the contacts of where it was: they would
    // warm-start its new ones with pushes that no longer apply.
    if (!b.kinematic || mode == MoveMode::Teleport)
      w.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(), w.dispatcher.get());
  }
  // The query objects are left to syncBodyParts, so several moves in a row cost one update.
  b.partsDirty = true;
  w.anyPartsDirty = true;
}

bool PhysicsWorld::isKinematic(BodyId id) const { return impl_->body(id).kinematic; }

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodySlot& b = w.body(id);
  if (b.kinematic == kinematic) return;
  b.kinematic = kinematic;
  btRigidBody& rb = *b.rb;
  // Re-added so that the broadphase filters its pairs as the new kind.
  if (rb.isInWorld()) w.world->removeRigidBody(&rb);
  // Clears any gap between the two transforms, which would be read as velocity once the body is
  // kinematic.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  if (kinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  // The flags must be right before the body enters the world, because PairFilter reads them. Mass
  // and inertia are still in the slot, so no rebuild is needed.
  w.applyMassProps(b);
  w.addBodyToWorld(b);
}

bool PhysicsWorld::useGravity(BodyId id) const { return impl_->body(id).useGravity; }

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
  Impl& w = *impl_;
  BodySlot& b = w.body(id);
  // On a kinematic body this is only remembered; applyMassProps keeps its gravity at 0 until it
  // turns dynamic.
  b.useGravity = on;
  w.applyMassProps(b);
  b.rb->activate(true);
}

float PhysicsWorld::linearDrag(BodyId id) const { return impl_->body(id).linearDrag; }
void PhysicsWorld::setLinearDrag(BodyId id, float drag) {
  VL_CHECK(drag >= 0, "drag must not be negative");
  // Only the slot changes here; Bullet's own damping is not set.
  impl_->body(id).linearDrag = drag;
}
float PhysicsWorld::angularDrag(BodyId id) const { return impl_->body(id).angularDrag; }
void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
  VL_CHECK(drag >= 0, "drag must not be negative");
  impl_->body(id).angularDrag = drag;
}
float PhysicsWorld::mass(BodyId id) const { return impl_->body(id).mass; }
// Kinematic bodies, and all bodies when sleeping is not allowed, enter the world with deactivation
// disabled and so report false.
bool PhysicsWorld::isSleeping(BodyId id) const { return impl_->body(id).rb->getActivationState() == ISLAND_SLEEPING; }
bool PhysicsWorld::movedInLastStep(BodyId id) const { return impl_->body(id).stepped; }
std::uint64_t PhysicsWorld::bodyUser(BodyId id) const { return impl_->body(id).user; }

void PhysicsWorld::setGravity(Vec3 g) {
  Impl& w = *impl_;
  VL_CHECK(finite(g), "gravity must be finite");
  // Stored first, because applyMassProps reads it for each body. The loop also reaches bodies that
  // sleep or still wait to be added, which Bullet's own setGravity passes over.
  w.def.gravity = g;
  w.world->setGravity(toBt(g));
  for (BodySlot& b : w.bodies) {
    if (!b.alive) continue;
    w.applyMassProps(b);
    b.rb->activate(true);
  }
}

}  // namespace vl
