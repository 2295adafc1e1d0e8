#include <algorithm>
#include <cmath>

#include "platform/core/Object.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {

namespace {

PhysicsPlacement placementOf(const Object& o) { return {o.position(), o.rotation(), o.lossyScale()}; }

bool positive(float v) { return std::isfinite(v) && v > 0.f; }

// A placement the physics can take: an object so far out (or so scaled) that
// its world position overflows has none, and stays out of the physics.
bool placeable(const PhysicsPlacement& p) { return finite(p.position) && finite(p.scale); }

void logUnplaceable(const Component& c, const char* what) {
  logSceneProblem(c, "",
                  std::string("its world position or scale is too large to be a number; ") + what + " stays off");
}

// Sizes code or an animation gave a shape; the scene loader fits scene values
// to the fields' ranges before, so only code reaches what this refuses.
bool soundShape(const ColliderDef& def) {
  switch (def.shape) {
    case ShapeKind::Box:
      return positive(def.halfExtents.x) && positive(def.halfExtents.y) && positive(def.halfExtents.z);
    case ShapeKind::Sphere: return positive(def.radius);
    case ShapeKind::Capsule: return positive(def.radius) && positive(def.height);
    case ShapeKind::Mesh: return true;
  }
  return false;
}

// Drag below 0 (or not a number) counts as none.
float dragOf(float d) { return d >= 0.f ? d : 0.f; }

}  // namespace

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("layer", &Collider::layer)
      .range(Range::between(0, 31))
      .field("walkable", &Collider::walkable);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.inherit<Collider>().field("size", &BoxCollider::size).range(Range::above(0));
}
void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.inherit<Collider>().field("radius", &SphereCollider::radius).range(Range::above(0));
}
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.inherit<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .range(Range::above(0))
      .field("height", &CapsuleCollider::height)
      .range(Range::above(0));
}

void BoxCollider::describe(ColliderDef& def) const {
  def.shape = ShapeKind::Box;
  def.halfExtents = size * 0.5f;
}
void SphereCollider::describe(ColliderDef& def) const {
  def.shape = ShapeKind::Sphere;
  def.radius = radius;
}
void CapsuleCollider::describe(ColliderDef& def) const {
  def.shape = ShapeKind::Capsule;
  def.radius = radius;
  def.height = height;
}

bool BoxCollider::sameShape(const ColliderDef& made) const {
  return made.shape == ShapeKind::Box && size * 0.5f == made.halfExtents;
}
bool SphereCollider::sameShape(const ColliderDef& made) const {
  return made.shape == ShapeKind::Sphere && radius == made.radius;
}
bool CapsuleCollider::sameShape(const ColliderDef& made) const {
  return made.shape == ShapeKind::Capsule && radius == made.radius && height == made.height;
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) { t.inherit<Collider>().field("mesh", &MeshCollider::mesh); }

void MeshCollider::describe(ColliderDef& def) const {
  def.shape = ShapeKind::Mesh;
  def.vertices.clear();
  def.indices.clear();
  if (!mesh) return;
  def.vertices = mesh->data.positions();
  def.indices = mesh->data.indices;
}

void MeshCollider::appendNavGeometry(NavMesh& navMesh) const {
  if (!walkable || isTrigger || !isActiveAndEnabled() || !mesh) return;
  std::vector<Vec3> world;
  for (const Vec3& p : mesh->data.positions()) world.push_back(object().transformPoint(p));
  navMesh.addTriangles(world, mesh->data.indices);
}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = object().getComponentInParent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::create() {
  if (id_.valid()) return;
  PhysicsSystem& ps = scene().system<PhysicsSystem>();
  ColliderDef def;
  describe(def);
  if (def.shape == ShapeKind::Mesh && def.indices.empty()) return;  // a mesh collider without its mesh
  if (!soundShape(def)) {
    logSceneProblem(*this, "", "its size must be above 0; the collider stays off");
    return;
  }
  def.center = center;
  def.isTrigger = isTrigger;
  def.layer = std::uint32_t(std::clamp(layer, 0, 31));
  def.placement = placementOf(object());
  if (!placeable(def.placement)) return logUnplaceable(*this, "the collider");
  def.user = PhysicsSystem::userOf(*this);
  if (Rigidbody* rb = attachedRigidbody(); rb && def.shape != ShapeKind::Mesh) {
    rb->create();
    def.body = rb->id_;
  }
  id_ = ps.world().addCollider(def);
  synced_ = def.placement;
  def.vertices.clear();
  def.indices.clear();
  made_ = std::move(def);
  madeSource_ = shapeSource();
  ps.add(*this);
}

bool Collider::changedSinceCreated() const {
  return center != made_.center || isTrigger != made_.isTrigger ||
         std::uint32_t(std::clamp(layer, 0, 31)) != made_.layer || !sameShape(made_) ||
         (made_.shape == ShapeKind::Mesh && shapeSource() != madeSource_);
}

void Collider::destroy() {
  if (!id_.valid()) return;
  if (auto* ps = scene().findSystem<PhysicsSystem>()) {
    ps->leaving(*this);
    ps->world().removeCollider(id_);
    ps->remove(*this);
  }
  id_ = {};
}

void Collider::onEnable() { create(); }
void Collider::onDisable() { destroy(); }

void Collider::setTrigger(bool on) {
  isTrigger = on;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setColliderTrigger(id_, on);
}

void Collider::appendNavGeometry(NavMesh& mesh) const {
  if (!walkable || isTrigger || !isActiveAndEnabled() || attachedRigidbody()) return;
  const Object& o = object();
  if (const auto* box = componentCast<BoxCollider>(this)) {
    // A mirrored object (a negative scale) has a box all the same; one that
    // its scale flattens to nothing has no floor to walk on.
    const Vec3 half = glm::abs(box->size * 0.5f * o.lossyScale());
    const Vec3 at = o.transformPoint(center);
    if (!(half.x > 0.f && half.y > 0.f && half.z > 0.f) || !finite(half) || !finite(at)) {
      logSceneProblem(*this, "", "its object's scale leaves the box no size; it is left out of the navigation mesh");
      return;
    }
    mesh.addBox(at, half, o.rotation());
  }
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .range(Range::above(0).orElse(1))
      .field("drag", &Rigidbody::drag)
      .range(Range::atLeast(0))
      .field("angularDrag", &Rigidbody::angularDrag)
      .range(Range::atLeast(0))
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .state("velocity", &Rigidbody::velocity_);
}

void Rigidbody::create() {
  if (id_.valid()) return;
  PhysicsSystem& ps = scene().system<PhysicsSystem>();
  BodyDef def;
  def.mass = mass > 0 ? mass : 1.f;
  def.useGravity = useGravity;
  def.isKinematic = isKinematic;
  def.linearDrag = dragOf(drag);
  def.angularDrag = dragOf(angularDrag);
  def.placement = placementOf(object());
  if (!placeable(def.placement)) return logUnplaceable(*this, "the body");
  def.user = PhysicsSystem::userOf(*this);
  id_ = ps.world().addBody(def);
  written_ = def.placement;
  ps.add(*this);
  // Colliders made before the body are static until now: attach them.
  for (Collider* c : object().getComponentsInChildren<Collider>())
    if (c->id_.valid() && !ps.world().colliderBody(c->id_).valid() && c->attachedRigidbody() == this) {
      c->destroy();
      c->create();
    }
}

void Rigidbody::destroy() {
  if (!id_.valid()) return;
  if (auto* ps = scene().findSystem<PhysicsSystem>()) {
    ps->world().removeBody(id_);
    ps->remove(*this);
  }
  id_ = {};
}

// Bodies and capsules move on the physics steps: drawing blends their steps.
void Rigidbody::onEnable() {
  create();
  scene().interpolation().track(object());
}
void Rigidbody::onDisable() {
  destroy();
  scene().interpolation().untrack(object());
}

Vec3 Rigidbody::velocity() const {
  return id_.valid() ? scene().system<PhysicsSystem>().world().velocity(id_) : Vec3(0);
}
// Game code works out forces and speeds from scene numbers; one that
// overflowed to infinity is dropped rather than handed to the world.
void Rigidbody::setVelocity(Vec3 v) {
  if (!finite(v)) return;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setVelocity(id_, v);
  velocity_ = v;
}
Vec3 Rigidbody::angularVelocity() const {
  return id_.valid() ? scene().system<PhysicsSystem>().world().angularVelocity(id_) : Vec3(0);
}
void Rigidbody::setAngularVelocity(Vec3 v) {
  if (!finite(v)) return;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setAngularVelocity(id_, v);
}
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!finite(force)) return;
  if (id_.valid()) scene().system<PhysicsSystem>().world().addForce(id_, force, mode);
}
void Rigidbody::setKinematic(bool on) {
  isKinematic = on;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setKinematic(id_, on);
}
void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setUseGravity(id_, on);
}
void Rigidbody::setDrag(float d) {
  drag = d;
  if (id_.valid()) scene().system<PhysicsSystem>().world().setLinearDrag(id_, dragOf(d));
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("height", &CharacterController::height)
      .range(Range::above(0))
      .field("radius", &CharacterController::radius)
      .range(Range::above(0))
      .field("center", &CharacterController::center)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .range(Range::between(0, 90))
      .field("stepOffset", &CharacterController::stepOffset)
      .range(Range::atLeast(0))
      .field("skinWidth", &CharacterController::skinWidth)
      .range(Range::atLeast(0))
      .state("isGrounded", &CharacterController::grounded_)
      .state("collisionFlags", &CharacterController::flagBits_);
}

void CharacterController::onEnable() {
  if (!positive(height) || !positive(radius)) {
    logSceneProblem(*this, "", "its height and radius must be above 0; the capsule stays off");
    return;
  }
  CapsuleDef def;
  def.height = height;
  def.radius = radius;
  def.center = center;
  def.slopeLimit = slopeLimit;
  def.stepOffset = stepOffset >= 0.f ? stepOffset : 0.f;
  def.skinWidth = skinWidth >= 0.f ? skinWidth : 0.f;
  def.position = object().position();
  if (!finite(def.position)) return logUnplaceable(*this, "the capsule");
  def.user = PhysicsSystem::userOf(*this);
  PhysicsSystem& ps = scene().system<PhysicsSystem>();
  mover_ = std::make_unique<CapsuleMover>(ps.world(), def);
  placed_ = def.position;
  ps.add(*this);
  scene().interpolation().track(object());
}

void CharacterController::onDisable() {
  scene().interpolation().untrack(object());
  if (auto* ps = scene().findSystem<PhysicsSystem>()) {
    ps->leaving(*this);
    ps->remove(*this);
  }
  mover_.reset();
}

void CharacterController::followObject() {
  if (!mover_) return;
  // Code that puts the player somewhere (a respawn) or a parent that carries
  // it moves the object; the capsule takes that placement before it moves
  // on. Any change counts, however small: the capsule's own moves leave
  // exactly placed_ behind, so a slow platform is not lost to a threshold.
  Vec3 p = object().position();
  if (p != placed_ && finite(p)) mover_->setPosition(p);
  placed_ = p;
  if (height != mover_->requestedHeight() && positive(height)) mover_->setHeight(height);
}

CollisionFlags CharacterController::move(Vec3 displacement) {
  if (!mover_ || !finite(displacement)) return CollisionFlags::None;
  // Platforms that code moved this frame are where they are now, not where
  // the last step left them: the capsule rides them without a frame's lag.
  // The sync also brings the capsule to its object.
  scene().system<PhysicsSystem>().syncTransforms();
  if (!mover_) return CollisionFlags::None;
  Object& self = object();
  flags_ = mover_->move(displacement, [&self](const CapsuleHit& hit) {
    CapsuleHitInfo info;
    info.collider = PhysicsSystem::componentOf(hit.user);
    info.point = hit.point;
    info.normal = hit.normal;
    info.moveDirection = hit.moveDirection;
    info.moveLength = hit.moveLength;
    if (!info.collider) return;
    std::vector<Ref<Component>> comps;
    for (const auto& c : self.components()) comps.emplace_back(c.get());
    for (auto& c : comps)
      if (Component* live = c.get()) runComponentCall(*live, "onCapsuleHit", [&] { live->onCapsuleHit(info); });
  });
  if (mover_) {
    object().setPosition(mover_->position());
    placed_ = object().position();
    grounded_ = mover_->isGrounded();
  }
  flagBits_ = int(flags_);
  return flags_;
}

void CharacterController::setHeight(float h) {
  if (!positive(h)) {
    logSceneProblem(*this, "height", "must be above 0; it keeps the height it has");
    return;
  }
  height = h;
  if (mover_) mover_->setHeight(h);
}

float CharacterController::currentHeight() const { return mover_ ? mover_->height() : height; }

ColliderId CharacterController::colliderId() const { return mover_ ? mover_->collider() : ColliderId{}; }

bool PhysicsSystem::queriesHitTriggers = false;
Vec3 PhysicsSystem::defaultGravity{0, -9.81f, 0};
bool PhysicsSystem::allowSleeping = true;

PhysicsSystem::PhysicsSystem(Scene& scene)
    : SceneSystem(scene),
      world_(WorldDef{
          .gravity = defaultGravity, .queriesHitTriggers = queriesHitTriggers, .allowSleeping = allowSleeping}) {}

PhysicsSystem::~PhysicsSystem() = default;

std::uint64_t PhysicsSystem::userOf(const Component& c) {
  return (std::uint64_t(c.slotIndex()) << 32) | c.slotGeneration();
}

Component* PhysicsSystem::componentOf(std::uint64_t user) {
  return static_cast<Component*>(detail::resolveSlot(std::uint32_t(user >> 32), std::uint32_t(user)));
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask) {
  // Components cast with directions and reaches from their data: a ray
  // without a direction finds nothing.
  const float len = glm::length(direction);
  if (!std::isfinite(len) || !(len > 0.f)) return std::nullopt;
  world_.setQueriesHitTriggers(queriesHitTriggers);
  auto hit = world_.raycast(origin, direction, maxDistance, mask);
  if (!hit) return std::nullopt;
  Component* c = componentOf(hit->user);
  if (!c) return std::nullopt;
  return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

std::vector<Component*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, std::uint32_t mask) {
  std::vector<Component*> out;
  if (!(radius >= 0.f) || !std::isfinite(radius)) return out;  // a reach from data that is no radius
  world_.setQueriesHitTriggers(queriesHitTriggers);
  for (ColliderId id : world_.overlapSphere(centre, radius, mask))
    if (Component* c = componentOf(world_.colliderUser(id))) out.push_back(c);
  return out;
}

// The physics hears of every move of the objects it mirrors.
void PhysicsSystem::add(Collider& c) {
  colliders_.add(c);
  c.object().watchPlacement(true);
}
void PhysicsSystem::remove(Collider& c) {
  colliders_.remove(c);
  c.object().watchPlacement(false);
}
void PhysicsSystem::add(Rigidbody& b) {
  bodies_.add(b);
  b.object().watchPlacement(true);
}
void PhysicsSystem::remove(Rigidbody& b) {
  bodies_.remove(b);
  b.object().watchPlacement(false);
}

void PhysicsSystem::gatherMoved() {
  scene().takeMoved(moved_);
  for (Object* o : moved_)
    for (const auto& c : o->components()) {
      if (auto* collider = componentCast<Collider>(c.get()); collider && collider->joined_)
        movedColliders_.push_back(collider);
      else if (auto* body = componentCast<Rigidbody>(c.get()); body && body->joined_)
        movedBodies_.push_back(body);
    }
  auto byList = [](const auto* a, const auto* b) { return a->joined_ < b->joined_; };
  std::sort(movedColliders_.begin(), movedColliders_.end(), byList);
  std::sort(movedBodies_.begin(), movedBodies_.end(), byList);
}

void PhysicsSystem::syncTransforms() {
  // Shapes and flags code changed since (a water volume made into a box
  // trigger at start) are rebuilt.
  std::vector<Collider*> changed;
  for (Collider* c : colliders_.walk())
    if (c->changedSinceCreated()) changed.push_back(c);
  for (Collider* c : changed) {
    c->destroy();
    c->create();
  }
  // Only what moved can have a new placement: a collider or body whose
  // object stood still costs nothing here.
  gatherMoved();
  for (Collider* c : movedColliders_) {
    if (world_.colliderBody(c->id_).valid()) continue;
    PhysicsPlacement p = placementOf(c->object());
    if (!placeable(p)) continue;  // moved out of range: it stays where the physics had it
    if (p.position != c->synced_.position || p.rotation != c->synced_.rotation || p.scale != c->synced_.scale) {
      world_.setColliderPlacement(c->id_, p, MoveMode::Carry);
      c->synced_ = p;
    }
  }
  // Capsules after the colliders: a capsule carried by a platform's object
  // lands where the platform now is.
  for (CharacterController* c : capsules_) c->followObject();
  for (Rigidbody* b : bodies_.walk()) {
    if (world_.isKinematic(b->id_) != b->isKinematic) world_.setKinematic(b->id_, b->isKinematic);
    if (world_.useGravity(b->id_) != b->useGravity) world_.setUseGravity(b->id_, b->useGravity);
    if (world_.linearDrag(b->id_) != dragOf(b->drag)) world_.setLinearDrag(b->id_, dragOf(b->drag));
    if (world_.angularDrag(b->id_) != dragOf(b->angularDrag)) world_.setAngularDrag(b->id_, dragOf(b->angularDrag));
  }
  for (Rigidbody* b : movedBodies_) {
    PhysicsPlacement p = placementOf(b->object());
    if (placeable(p) && (p.position != b->written_.position || p.rotation != b->written_.rotation)) {
      world_.setBodyPlacement(b->id_, p, b->isKinematic ? MoveMode::Carry : MoveMode::Teleport);
      b->written_ = p;
    }
  }
  movedColliders_.clear();
  movedBodies_.clear();
  world_.syncPlacements();
}

void PhysicsSystem::fixedStep(float dt) {
  syncTransforms();
  world_.setQueriesHitTriggers(queriesHitTriggers);
  world_.step(dt);
  for (Rigidbody* b : bodies_.walk()) {
    // A body that slept through the step is where it was, at rest.
    if (b->isKinematic || !world_.movedInLastStep(b->id_)) continue;
    PhysicsPlacement p = world_.placement(b->id_);
    b->object().setPosition(p.position);
    b->object().setRotation(p.rotation);
    b->written_ = placementOf(b->object());
    b->velocity_ = world_.velocity(b->id_);
  }
  dispatchTriggers();
}

// Reports go to every component of the object, disabled ones included (so a
// report can enable a component), never to a hidden or dying object.
void PhysicsSystem::deliver(Component* to, Component* other, TriggerPhase phase) {
  Object& o = to->object();
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  Ref<Component> otherRef(other);
  std::vector<Ref<Component>> comps;
  for (const auto& c : o.components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    Component* oc = otherRef.get();
    if (!oc) return;
    if (!c) continue;
    switch (phase) {
      case TriggerPhase::Enter: runComponentCall(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*oc); }); break;
      case TriggerPhase::Stay: runComponentCall(*c, "onTriggerStay", [&] { c->onTriggerStay(*oc); }); break;
      case TriggerPhase::Exit: runComponentCall(*c, "onTriggerExit", [&] { c->onTriggerExit(*oc); }); break;
    }
  }
}

// The volume's object hears first, then the other collider's, if both still exist.
void PhysicsSystem::deliverPair(std::uint64_t triggerUser, std::uint64_t otherUser, TriggerPhase phase) {
  Component* trigger = componentOf(triggerUser);
  Component* other = componentOf(otherUser);
  if (!trigger || !other) return;
  Ref<Component> triggerRef(trigger), otherRef(other);
  deliver(trigger, other, phase);
  if (triggerRef && otherRef) deliver(otherRef.get(), triggerRef.get(), phase);
}

void PhysicsSystem::dispatchTriggers() {
  std::vector<TriggerEvent> events = world_.triggerEvents();
  for (const TriggerEvent& e : events) {
    auto pair = std::make_pair(e.triggerUser, e.otherUser);
    // Enter opens a pair, exit closes it; an exit already given when one side
    // was disabled or destroyed is not given again.
    if (e.phase == TriggerPhase::Enter)
      overlapping_.insert(pair);
    else if (!overlapping_.count(pair))
      continue;
    if (e.phase == TriggerPhase::Exit) overlapping_.erase(pair);
    deliverPair(e.triggerUser, e.otherUser, e.phase);
  }
}

void PhysicsSystem::leaving(const Component& c) {
  const std::uint64_t user = userOf(c);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  for (const auto& p : overlapping_)
    if (p.first == user || p.second == user) pairs.push_back(p);
  for (const auto& p : pairs) {
    overlapping_.erase(p);
    deliverPair(p.first, p.second, TriggerPhase::Exit);
  }
}

}  // namespace vl
