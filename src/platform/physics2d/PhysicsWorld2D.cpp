/*
 * Wraps a Box2D world behind plain handles, so callers hold no Box2D pointers. Bodies live in
 * slots, and a handle joins a slot's index with its generation; fixtures are found by id in a map.
 * Box2D's user data carries the slot index or collider id, which leads from a contact or fixture
 * back to these records. step advances the world and feeds the touching contacts to the tracker,
 * whose events stand until the next step. Angles are degrees outside and radians inside.
 */
#include "platform/physics2d/PhysicsWorld2D.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/check.hpp"
#include "platform/physics2d/ContactTracker2D.hpp"

namespace vl {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Static: return b2_staticBody;
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

BodyType2D fromB2(b2BodyType t) {
  switch (t) {
    case b2_staticBody: return BodyType2D::Static;
    case b2_kinematicBody: return BodyType2D::Kinematic;
    case b2_dynamicBody: return BodyType2D::Dynamic;
  }
  return BodyType2D::Static;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

struct PhysicsWorld2D::Impl {
  /// One body slot; a slot is reused with a new generation after its body dies.
  struct Slot {
    // Null while the slot is free, which find relies on.
    b2Body* body = nullptr;
    // Starts at 1 so that the first handle of slot 0 has the value 1 << 32 and not 0.
    std::uint32_t generation = 1;
    std::uint64_t user = 0;
  };

  explicit Impl(const WorldDef2D& d) : def(d), world(toB2(d.gravity)) { world.SetAllowSleeping(d.allowSleep); }

  // Kept for the iteration counts that step passes on. setGravity changes only the world, so
  // gravity must be read from there.
  WorldDef2D def;
  b2World world;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t living = 0;
  // Fixtures by collider id. An entry must go when its fixture does, or the pointer dangles.
  std::unordered_map<std::uint64_t, b2Fixture*> colliders;
  // Ids count up and are not handed out again, so the id of a removed collider finds nothing
  // instead of a newer collider.
  std::uint64_t nextCollider = 1;
  ContactTracker2D tracker;

  static std::uint32_t indexOf(BodyId2D id) { return std::uint32_t(id.value & 0xffffffffu); }
  static std::uint32_t generationOf(BodyId2D id) { return std::uint32_t(id.value >> 32); }

  // Slot 3 in generation 2 gives 0x0000000200000003.
  BodyId2D idOf(std::uint32_t index) const { return BodyId2D{(std::uint64_t(slots[index].generation) << 32) | index}; }

  // Gives null for an empty handle, an index out of range, a free slot or an older generation. The
  // pointer holds only until createBody grows the vector.
  Slot* find(BodyId2D id) {
    std::uint32_t index = indexOf(id);
    if (!id || index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    return s.body && s.generation == generationOf(id) ? &s : nullptr;
  }

  Slot& slot(BodyId2D id, const char* what) {
    Slot* s = find(id);
    VL_CHECK(s, std::string("PhysicsWorld2D::") + what +
                    ": the body handle is stale or from another world; check isValid() or keep the handle "
                    "only while the body lives");
    return *s;
  }

  b2Body* body(BodyId2D id, const char* what) { return slot(id, what).body; }

  // The common end of addBox and addCircle. CreateFixture clones the shape, so the caller's may
  // live on the stack; what names the public method in the messages.
  ColliderId2D addFixture(BodyId2D id, const b2Shape& shape, float density, float friction, float restitution,
                          bool trigger, const char* what) {
    b2Body* b = body(id, what);
    VL_CHECK(density >= 0.f && friction >= 0.f && restitution >= 0.f,
             std::string("PhysicsWorld2D::") + what + ": density, friction and restitution must not be negative");
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = restitution;
    fd.isSensor = trigger;
    ColliderId2D cid{nextCollider++};
    fd.userData.pointer = uintptr_t(cid.value);
    colliders.emplace(cid.value, b->CreateFixture(&fd));
    return cid;
  }
};

PhysicsWorld2D::PhysicsWorld2D(const WorldDef2D& def) {
  VL_CHECK(def.velocityIterations > 0 && def.positionIterations > 0,
           "PhysicsWorld2D: velocityIterations and positionIterations must be at least 1");
  VL_CHECK(finite(def.gravity), "PhysicsWorld2D: gravity must be finite");
  impl_ = std::make_unique<Impl>(def);
}

// Defaulted here because unique_ptr needs the complete Impl to destroy it. A world that was moved
// from has no Impl left and can only be destroyed or assigned to.
PhysicsWorld2D::~PhysicsWorld2D() = default;
PhysicsWorld2D::PhysicsWorld2D(PhysicsWorld2D&&) noexcept = default;
PhysicsWorld2D& PhysicsWorld2D::operator=(PhysicsWorld2D&&) noexcept = default;

BodyId2D PhysicsWorld2D::createBody(const BodyDef2D& def) {
  VL_CHECK(finite(def.position) && std::isfinite(def.angle) && finite(def.velocity),
           "PhysicsWorld2D::createBody: position, angle and velocity must be finite");
  VL_CHECK(std::isfinite(def.gravityScale) && def.linearDamping >= 0.f && def.angularDamping >= 0.f,
           "PhysicsWorld2D::createBody: gravityScale must be finite and the dampings must not be negative");
  Impl& m = *impl_;
  std::uint32_t index;
  // A freed slot is taken first; destroyBody has already raised its generation, so handles to its
  // former body do not match the new one.
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = std::uint32_t(m.slots.size());
    m.slots.emplace_back();
  }

  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position = toB2(def.position);
  bd.angle = def.angle * kDegToRad;
  bd.linearVelocity = toB2(def.velocity);
  bd.fixedRotation = def.fixedRotation;
  bd.gravityScale = def.gravityScale;
  bd.linearDamping = def.linearDamping;
  bd.angularDamping = def.angularDamping;
  // Only the index is stored; step rebuilds the full handle from the slot's current generation.
  bd.userData.pointer = uintptr_t(index);

  // Taken only now, as emplace_back above may have moved the slots.
  Impl::Slot& s = m.slots[index];
  s.body = m.world.CreateBody(&bd);
  s.user = def.user;
  ++m.living;
  return m.idOf(index);
}

bool PhysicsWorld2D::destroyBody(BodyId2D id) {
  Impl& m = *impl_;
  Impl::Slot* s = m.find(id);
  if (!s) return false;
  // Box2D frees the fixtures along with the body, so their ids must leave the map before that.
  for (b2Fixture* f = s->body->GetFixtureList(); f; f = f->GetNext()) m.colliders.erase(f->GetUserData().pointer);
  // Exits need no work here: the pair drops out of the touching set, and the
  // tracker reports it with the user values it kept.
  m.world.DestroyBody(s->body);
  s->body = nullptr;
  s->user = 0;
  // A slot whose generation would wrap is retired so old handles stay invalid.
  if (++s->generation != 0) m.freeSlots.push_back(Impl::indexOf(id));
  --m.living;
  return true;
}

bool PhysicsWorld2D::isValid(BodyId2D id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld2D::bodyCount() const { return impl_->living; }

ColliderId2D PhysicsWorld2D::addBox(BodyId2D body, const BoxColliderDef2D& def) {
  VL_CHECK(def.size.x > 0.f && def.size.y > 0.f && finite(def.size) && finite(def.offset),
           "PhysicsWorld2D::addBox: size must be positive and finite, offset finite");
  b2PolygonShape shape;
  // SetAsBox takes half extents: a size of (2, 1) is passed as 1 and 0.5.
  shape.SetAsBox(def.size.x * 0.5f, def.size.y * 0.5f, toB2(def.offset), 0.f);
  return impl_->addFixture(body, shape, def.density, def.friction, def.restitution, def.isTrigger, "addBox");
}

ColliderId2D PhysicsWorld2D::addCircle(BodyId2D body, const CircleColliderDef2D& def) {
  VL_CHECK(def.radius > 0.f && std::isfinite(def.radius) && finite(def.offset),
           "PhysicsWorld2D::addCircle: radius must be positive and finite, offset finite");
  b2CircleShape shape;
  shape.m_radius = def.radius;
  shape.m_p = toB2(def.offset);
  return impl_->addFixture(body, shape, def.density, def.friction, def.restitution, def.isTrigger, "addCircle");
}

bool PhysicsWorld2D::destroyCollider(ColliderId2D collider) {
  auto it = impl_->colliders.find(collider.value);
  if (it == impl_->colliders.end()) return false;
  b2Fixture* f = it->second;
  impl_->colliders.erase(it);
  f->GetBody()->DestroyFixture(f);
  return true;
}

// Disabling a body makes Box2D drop its contacts, so its touching pairs are reported as Exit after
// the next step.
void PhysicsWorld2D::setEnabled(BodyId2D id, bool enabled) { impl_->body(id, "setEnabled")->SetEnabled(enabled); }
bool PhysicsWorld2D::isEnabled(BodyId2D id) const { return impl_->body(id, "isEnabled")->IsEnabled(); }

BodyType2D PhysicsWorld2D::type(BodyId2D id) const { return fromB2(impl_->body(id, "type")->GetType()); }
std::uint64_t PhysicsWorld2D::user(BodyId2D id) const { return impl_->slot(id, "user").user; }
float PhysicsWorld2D::mass(BodyId2D id) const { return impl_->body(id, "mass")->GetMass(); }

// Box2D works the mass out again when a collider with density is added or removed, so the mass
// must be set again after such a change. Inertia follows in proportion: going from 2 kg to 6 kg
// triples it.
void PhysicsWorld2D::setMass(BodyId2D id, float kg) {
  VL_CHECK(kg > 0.f && std::isfinite(kg), "PhysicsWorld2D::setMass: the mass must be a positive number of kg");
  b2Body* b = impl_->body(id, "setMass");
  if (b->GetType() != b2_dynamicBody) return;
  b2MassData md;
  b->GetMassData(&md);
  // Scaling every density by the same factor scales the inertia about the
  // origin by it too; Box2D gives a body without area a mass of 1.
  md.I *= md.mass > 0.f ? kg / md.mass : 1.f;
  md.mass = kg;
  b->SetMassData(&md);
}

Vec2 PhysicsWorld2D::position(BodyId2D id) const { return fromB2(impl_->body(id, "position")->GetPosition()); }

void PhysicsWorld2D::setPosition(BodyId2D id, Vec2 p) {
  VL_CHECK(finite(p), "PhysicsWorld2D::setPosition: the position must be finite");
  b2Body* b = impl_->body(id, "setPosition");
  b->SetTransform(toB2(p), b->GetAngle());
  // SetTransform leaves a sleeping body asleep, and it would then not react at its new place.
  b->SetAwake(true);
}

// Box2D does not wrap the angle: a body that has turned one and a half times from 0 reads about
// 540.
float PhysicsWorld2D::angle(BodyId2D id) const { return impl_->body(id, "angle")->GetAngle() / kDegToRad; }

void PhysicsWorld2D::setAngle(BodyId2D id, float degrees) {
  VL_CHECK(std::isfinite(degrees), "PhysicsWorld2D::setAngle: the angle must be finite");
  b2Body* b = impl_->body(id, "setAngle");
  b->SetTransform(b->GetPosition(), degrees * kDegToRad);
  b->SetAwake(true);
}

Vec2 PhysicsWorld2D::velocity(BodyId2D id) const { return fromB2(impl_->body(id, "velocity")->GetLinearVelocity()); }

void PhysicsWorld2D::setVelocity(BodyId2D id, Vec2 v) {
  VL_CHECK(finite(v), "PhysicsWorld2D::setVelocity: the velocity must be finite");
  b2Body* b = impl_->body(id, "setVelocity");
  b->SetLinearVelocity(toB2(v));
}

float PhysicsWorld2D::angularVelocity(BodyId2D id) const {
  return impl_->body(id, "angularVelocity")->GetAngularVelocity() / kDegToRad;
}

void PhysicsWorld2D::setAngularVelocity(BodyId2D id, float degreesPerSecond) {
  VL_CHECK(std::isfinite(degreesPerSecond), "PhysicsWorld2D::setAngularVelocity: the value must be finite");
  b2Body* b = impl_->body(id, "setAngularVelocity");
  // Box2D would still turn a fixed-rotation body by a velocity set from outside.
  if (!b->IsFixedRotation()) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void PhysicsWorld2D::applyForce(BodyId2D id, Vec2 force) {
  VL_CHECK(finite(force), "PhysicsWorld2D::applyForce: the force must be finite");
  // The force acts through the centre of mass, so it causes no turn, and it is used up by the next
  // step; a lasting push needs a call before each step. The true wakes the body.
  impl_->body(id, "applyForce")->ApplyForceToCenter(toB2(force), true);
}

void PhysicsWorld2D::applyImpulse(BodyId2D id, Vec2 impulse) {
  VL_CHECK(finite(impulse), "PhysicsWorld2D::applyImpulse: the impulse must be finite");
  b2Body* b = impl_->body(id, "applyImpulse");
  // Changes the velocity at once by impulse over mass: 6 N·s on 2 kg adds 3 m/s. Box2D ignores it
  // for bodies that are not dynamic.
  b->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

Vec2 PhysicsWorld2D::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld2D::setGravity(Vec2 g) {
  VL_CHECK(finite(g), "PhysicsWorld2D::setGravity: gravity must be finite");
  impl_->world.SetGravity(toB2(g));
  // Sleeping bodies would otherwise ignore the new gravity until touched.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld2D::step(float dt) {
  VL_CHECK(dt > 0.f && std::isfinite(dt), "PhysicsWorld2D::step: dt must be a positive number of seconds");
  Impl& m = *impl_;
  m.world.Step(dt, m.def.velocityIterations, m.def.positionIterations);

  // The list also holds pairs whose bounding boxes merely overlap, hence the touching test.
  // Sleeping bodies keep their contacts, so a resting pair goes on reporting Stay.
  for (b2Contact* c = m.world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    auto ia = std::uint32_t(fa->GetBody()->GetUserData().pointer);
    auto ib = std::uint32_t(fb->GetBody()->GetUserData().pointer);
    // The user values are copied now, so an Exit can still carry them after a body is destroyed.
    // One sensor among the two fixtures is enough to make it a trigger pair.
    m.tracker.add({.bodyA = m.idOf(ia),
                   .bodyB = m.idOf(ib),
                   .trigger = fa->IsSensor() || fb->IsSensor(),
                   .userA = m.slots[ia].user,
                   .userB = m.slots[ib].user});
  }
  // Runs even when nothing touches, since that is how the last pairs get their Exit.
  m.tracker.finishStep();
}

// The reference is to the tracker's own list, which the next step overwrites; copy what must
// outlast it.
const std::vector<ContactEvent2D>& PhysicsWorld2D::contactEvents() const { return impl_->tracker.events(); }

}  // namespace vl
