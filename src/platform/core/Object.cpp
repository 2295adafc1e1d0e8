/*
 * Keeps a tree of objects whose active flags, world placements and components stay in step. A
 * change of activity runs down the children and tells the scene which components go live or leave.
 * A change of placement only marks the object and its descendants stale; world values are worked
 * out when next read. Watched objects that go stale are put on the scene's moved list. While the
 * scene is building, active flags change but no component is woken.
 */
#include "Object.hpp"

#include <algorithm>

#include "Registry.hpp"
#include "Scene.hpp"

namespace vl {

Object::~Object() = default;

Name Object::untagged() {
  static const Name name("Untagged");
  return name;
}

std::string Object::path() const {
  std::string p;
  for (const Object* o = this; o; o = o->parent_) p.insert(0, "/" + o->name_);
  return p;
}

void Object::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = on && parentActive;
  if (now != activeInHierarchy_) propagateActive(now);
}

void Object::propagateActive(bool on) {
  activeInHierarchy_ = on;
  if (!scene_->building()) {
    // Walk a copy: a component's onEnable may add components or children.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (on) {
        // Both flags are read after the wake, so a component disabled or an object hidden during
        // it does not go live.
        scene_->wake(*c);
        if (c->enabled_ && activeInHierarchy_) scene_->componentBecameLive(*c);
      } else if (c->live_) {
        scene_->componentLeftLive(*c);
      }
    }
  }
  std::vector<Object*> kids = children_;
  for (Object* child : kids)
    if (child->activeSelf_ && child->activeInHierarchy_ != (on && activeInHierarchy_))
      child->propagateActive(on && activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_) VL_CHECK(p != this, "an object cannot be its own ancestor");
  // World values must be read before the parent changes. Reading them also clears the stale mark,
  // so the moved() below really marks this subtree.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  moved();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent axis takes the
    // world scale as it is, avoiding a division by zero.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    moved();
  }
  bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (now != activeInHierarchy_) propagateActive(now);
}

// Each step takes the first child of that name not queued for destruction and never backs up: with
// two children A, "A/B" looks only in the first. An empty path gives this object.
Object* Object::find(std::string_view rel) const {
  const Object* cur = this;
  while (!rel.empty()) {
    auto slash = rel.find('/');
    std::string_view part = rel.substr(0, slash);
    rel = slash == std::string_view::npos ? std::string_view() : rel.substr(slash + 1);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (c->name_ == part && !c->destroyQueued_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

Mat4 Object::localToWorld() const {
  Mat4 local =
      glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

// Worked out the way it always was (the position through each parent's own
// placement in turn), so a kept placement is the very one a fresh one would be.
const Object::WorldPlacement& Object::world() const {
  if (worldStale_) {
    if (parent_) {
      // Refreshing the parent first keeps the rule that a fresh object has fresh ancestors, which
      // lets markStale stop at a stale child.
      const WorldPlacement& above = parent_->world();
      world_.position = parent_->transformPoint(localPosition_);
      world_.rotation = glm::normalize(above.rotation * localRotation_);
      world_.scale = above.scale * localScale_;
    } else {
      world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
  }
  return world_;
}

void Object::markStale() {
  worldStale_ = true;
  if (watchers_ > 0 && !listedMoved_) {
    listedMoved_ = true;
    scene_->moved_.push_back(this);
  }
  for (Object* child : children_)
    if (!child->worldStale_) child->markStale();
}

void Object::watchPlacement(bool on) {
  watchers_ += on ? 1 : -1;
  VL_CHECK(watchers_ >= 0, "watchPlacement(false) without a watch");
  // moved() does nothing on a stale object, so one already stale must be listed now or its next
  // move would go unnoticed.
  if (on && worldStale_ && !listedMoved_) {
    listedMoved_ = true;
    scene_->moved_.push_back(this);
  }
}

void Object::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  moved();
}

void Object::setRotation(Quat world) {
  world = glm::normalize(world);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  moved();
}

Vec3 Object::transformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes the outermost parent first, then this object's position, rotation and scale: unrotated at
// x 1 with scale 2, a world x of 5 gives 2. A zero-scaled axis gives 0.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  p = glm::inverse(localRotation_) * (p - localPosition_);
  return Vec3(localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
              localScale_.z != 0 ? p.z / localScale_.z : 0);
}

void Object::rotate(Vec3 axis, float degrees, bool worldSpace) {
  if (glm::length(axis) < 1e-12f) return;
  Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (worldSpace) {
    setRotation(q * rotation());
  } else {
    localRotation_ = glm::normalize(localRotation_ * q);
    moved();
  }
}

Component* Object::addComponent(const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  c->object_ = this;
  c->type_ = &type;
  c->typeId_ = type.id;
  // A view into the type's lineage without its first entry, so the type must outlive the component
  // and its lineage must not be empty.
  c->bases_ = std::span<const TypeId>(type.lineage).subspan(1);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (!scene_->building() && activeInHierarchy_) {
    scene_->wake(*raw);
    if (raw->enabled_ && activeInHierarchy_) scene_->componentBecameLive(*raw);
  }
  return raw;
}

int Object::sendMessage(std::string_view name) { return sendMessage(name, Value()); }

int Object::sendMessage(std::string_view name, const Value& arg) {
  if (!activeInHierarchy_) return 0;
  int n = 0;
  // Walks a copy, so an operation may add components; those added get no message this time.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->call(name, arg)) ++n;
  return n;
}

}  // namespace vl
