#include "platform/physics2d/Physics2DSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"

namespace vl {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

/// The turn about z of a rotation, in degrees counter-clockwise.
float angleAboutZ(Quat q) {
  const Vec3 x = q * Vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x) * kRadToDeg;
}

Vec2 planarScale(const Object& o) {
  const Vec3 s = o.lossyScale();
  return {s.x, s.y};
}

/// The collider of a body that best names it in a report: a trigger one for a
/// trigger report, a solid one for a contact, else the first.
Ref<Collider2D> reportedCollider(const std::vector<Ref<Collider2D>>& colliders, bool trigger) {
  Ref<Collider2D> first;
  for (const Ref<Collider2D>& ref : colliders) {
    Collider2D* c = ref.get();
    if (!c) continue;
    if (c->isTrigger == trigger) return ref;
    if (!first) first = ref;
  }
  return first;
}

}  // namespace

Physics2DSystem::Physics2DSystem(Scene& scene) : SceneSystem(scene) {}

Physics2DSystem::~Physics2DSystem() = default;

std::uint64_t Physics2DSystem::keyOf(const Object& object) {
  // Never 0, because a live generation never is: 0 means "no user" to the world.
  return (std::uint64_t(object.slotGeneration()) << 32) | object.slotIndex();
}

Physics2DSystem::Body* Physics2DSystem::find(std::uint64_t key) {
  auto it = bodies_.find(key);
  return it == bodies_.end() ? nullptr : &it->second;
}

const Physics2DSystem::Body* Physics2DSystem::find(std::uint64_t key) const {
  auto it = bodies_.find(key);
  return it == bodies_.end() ? nullptr : &it->second;
}

BodyId2D Physics2DSystem::bodyOf(const Object& object) const {
  const Body* b = find(keyOf(object));
  return b ? b->id : BodyId2D{};
}

Physics2DSystem::Body& Physics2DSystem::create(Object& object) {
  const std::uint64_t key = keyOf(object);
  Body& b = bodies_[key];
  b.key = key;
  b.object = &object;
  return b;
}

void Physics2DSystem::rebuild(Body& b) {
  Object& o = *b.object;
  Vec2 velocity{0.f};
  float spin = 0.f;
  const bool existed = world_.isValid(b.id);
  if (existed) {
    velocity = world_.velocity(b.id);
    spin = world_.angularVelocity(b.id);
    world_.destroyBody(b.id);
  }

  const Vec3 p = o.position();
  const Vec2 at{p.x, p.y};
  const float angle = angleAboutZ(o.rotation());
  Rigidbody2D* rb = b.rigidbody.get();
  BodyDef2D def =
      rb ? rb->definition(at, angle) : BodyDef2D{.type = BodyType2D::Static, .position = at, .angle = angle};
  def.user = b.key;
  if (existed && def.type != BodyType2D::Static) def.velocity = velocity;
  b.id = world_.createBody(def);
  if (existed && def.type != BodyType2D::Static) world_.setAngularVelocity(b.id, spin);
  if (rb) rb->body_ = b.id;

  addColliders(b);
  applyMass(b);
  markSynced(b);
}

void Physics2DSystem::addColliders(Body& b) {
  const Vec2 scale = planarScale(*b.object);
  for (const Ref<Collider2D>& ref : b.colliders)
    if (Collider2D* c = ref.get()) c->id_ = c->addTo(world_, b.id, scale);
}

void Physics2DSystem::applyMass(Body& b) {
  Rigidbody2D* rb = b.rigidbody.get();
  if (!rb || world_.type(b.id) != BodyType2D::Dynamic) return;
  if (std::optional<float> kg = rb->massToApply()) world_.setMass(b.id, *kg);
}

void Physics2DSystem::erase(Body& b) {
  world_.destroyBody(b.id);
  bodies_.erase(b.key);
}

void Physics2DSystem::markSynced(Body& b) {
  const Object& o = *b.object;
  b.objectPosition = o.position();
  b.objectRotation = o.rotation();
  b.bodyPosition = world_.position(b.id);
  b.bodyAngle = world_.angle(b.id);
}

void Physics2DSystem::attach(Collider2D& collider) {
  Object& o = collider.object();
  Body* b = find(keyOf(o));
  if (!b) {
    b = &create(o);
    rebuild(*b);
  }
  b->colliders.push_back(&collider);
  collider.id_ = collider.addTo(world_, b->id, planarScale(o));
  applyMass(*b);
}

void Physics2DSystem::detach(Collider2D& collider) {
  Body* b = find(keyOf(collider.object()));
  if (!b) return;
  std::erase_if(b->colliders, [&](const Ref<Collider2D>& r) { return r.get() == &collider || !r; });
  world_.destroyCollider(collider.id_);
  collider.id_ = {};
  if (b->colliders.empty() && !b->rigidbody)
    erase(*b);
  else
    applyMass(*b);
}

bool Physics2DSystem::attach(Rigidbody2D& rigidbody) {
  Object& o = rigidbody.object();
  Body* b = find(keyOf(o));
  if (!b) b = &create(o);
  if (b->rigidbody && b->rigidbody.get() != &rigidbody) {
    logSceneProblem(rigidbody, "",
                    "the object already has an enabled Rigidbody2D; this one is ignored (keep one per object)");
    return false;
  }
  b->rigidbody = &rigidbody;
  rebuild(*b);
  return true;
}

void Physics2DSystem::detach(Rigidbody2D& rigidbody) {
  Body* b = find(keyOf(rigidbody.object()));
  if (!b || b->rigidbody.get() != &rigidbody) return;
  b->rigidbody = nullptr;
  rigidbody.body_ = {};
  // What colliders are left stay where they are, as a static body.
  if (b->colliders.empty())
    erase(*b);
  else
    rebuild(*b);
}

void Physics2DSystem::requestMove(const Rigidbody2D& rigidbody, Vec2 target) {
  if (Body* b = find(keyOf(rigidbody.object()))) b->move = target;
}

void Physics2DSystem::takeMovesByCode(float dt) {
  kinematicMoves_.clear();
  for (auto& [key, b] : bodies_) {
    Object* o = b.object.get();
    if (!o) continue;
    const Vec3 p = o->position();
    const Quat r = o->rotation();
    // An object moved too far out to be a number stays where its body is.
    if (p != b.objectPosition && finite(p)) world_.setPosition(b.id, {p.x, p.y});
    if (r != b.objectRotation && std::isfinite(angleAboutZ(r))) world_.setAngle(b.id, angleAboutZ(r));
    b.objectPosition = p;
    b.objectRotation = r;
    if (b.move && !(std::isfinite(b.move->x) && std::isfinite(b.move->y))) b.move.reset();
    if (b.move) {
      const Vec2 target = *b.move;
      b.move.reset();
      if (world_.type(b.id) == BodyType2D::Kinematic) {
        // Travel there within the step so that the move pushes what is in the way.
        const Vec2 v = (target - world_.position(b.id)) / dt;
        if (std::isfinite(v.x) && std::isfinite(v.y)) {
          kinematicMoves_.push_back({b.id, target, world_.velocity(b.id)});
          world_.setVelocity(b.id, v);
        }
      } else {
        // Placed at once; the object follows now, as a static body never writes back.
        world_.setPosition(b.id, target);
        o->setPosition({target.x, target.y, p.z});
        b.objectPosition = o->position();
      }
    }
    // The pose the step starts from: a body placed by code and then stepped
    // back onto its old pose has still moved as far as its object knows.
    b.bodyPosition = world_.position(b.id);
    b.bodyAngle = world_.angle(b.id);
  }
}

void Physics2DSystem::writeBack() {
  for (const KinematicMove& m : kinematicMoves_) {
    if (!world_.isValid(m.body)) continue;
    // Box2D caps how far a body travels in one step; a longer move ends by placement.
    if (glm::distance(world_.position(m.body), m.target) > 1e-4f) world_.setPosition(m.body, m.target);
    world_.setVelocity(m.body, m.ownVelocity);
  }
  kinematicMoves_.clear();
  for (auto& [key, b] : bodies_) {
    Object* o = b.object.get();
    if (!o || world_.type(b.id) == BodyType2D::Static) continue;
    const Vec2 p = world_.position(b.id);
    const float angle = world_.angle(b.id);
    // Only what moved is written, so a resting body leaves its object's
    // placement (and any tilt about x or y) exactly as it was.
    if (p != b.bodyPosition) o->setPosition({p.x, p.y, o->position().z});
    if (angle != b.bodyAngle) o->setRotation(glm::angleAxis(glm::radians(angle), Vec3(0.f, 0.f, 1.f)));
    markSynced(b);
  }
}

void Physics2DSystem::deliverReports() {
  const std::vector<ContactEvent2D>& events = world_.contactEvents();
  if (events.empty()) return;

  struct Delivery {
    Ref<Component> target;
    Ref<Collider2D> other;
    ContactPhase2D phase;
    bool trigger;
  };
  std::vector<Delivery> deliveries;
  auto sideOf = [this](std::uint64_t user, bool trigger, Ref<Object>& object, Ref<Collider2D>& collider) {
    if (Body* b = find(user)) {
      object = b->object;
      collider = reportedCollider(b->colliders, trigger);
    }
  };
  auto queue = [&deliveries](const Ref<Object>& receiver, const Ref<Collider2D>& other, const ContactEvent2D& e) {
    Object* o = receiver.get();
    if (!o || !other) return;
    for (const auto& c : o->components()) deliveries.push_back({c.get(), other, e.phase, e.trigger});
  };

  for (const ContactEvent2D& e : events) {
    const PairKey key{e.bodyA.value, e.bodyB.value, e.trigger};
    PairSides sides;
    if (e.phase == ContactPhase2D::Exit) {
      // The sides as they were while touching: a body that is gone by now
      // still names its object and collider if they live.
      if (auto it = pairs_.find(key); it != pairs_.end()) {
        sides = it->second;
        pairs_.erase(it);
      }
    } else {
      sideOf(e.userA, e.trigger, sides.objectA, sides.colliderA);
      sideOf(e.userB, e.trigger, sides.objectB, sides.colliderB);
      pairs_[key] = sides;
    }
    queue(sides.objectA, sides.colliderB, e);
    queue(sides.objectB, sides.colliderA, e);
  }

  for (const Delivery& d : deliveries) {
    Component* target = d.target.get();
    Collider2D* other = d.other.get();
    if (!target || !other || !target->isActiveAndEnabled() || target->object().isDestroyed()) continue;
    switch (d.phase) {
      case ContactPhase2D::Enter:
        d.trigger ? runComponentCall(*target, "onTriggerEnter", [&] { target->onTriggerEnter(*other); })
                  : runComponentCall(*target, "onCollisionEnter", [&] { target->onCollisionEnter(*other); });
        break;
      case ContactPhase2D::Stay:
        d.trigger ? runComponentCall(*target, "onTriggerStay", [&] { target->onTriggerStay(*other); })
                  : runComponentCall(*target, "onCollisionStay", [&] { target->onCollisionStay(*other); });
        break;
      case ContactPhase2D::Exit:
        d.trigger ? runComponentCall(*target, "onTriggerExit", [&] { target->onTriggerExit(*other); })
                  : runComponentCall(*target, "onCollisionExit", [&] { target->onCollisionExit(*other); });
        break;
    }
  }
}

void Physics2DSystem::fixedStep(float dt) {
  if (!(dt > 0.f) || (bodies_.empty() && pairs_.empty())) return;
  takeMovesByCode(dt);
  world_.step(dt);
  writeBack();
  deliverReports();
}

}  // namespace vl
