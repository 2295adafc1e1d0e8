#pragma once
// Scene objects: a name, a tag, an active flag, a parent and children, a
// placement and components. Showing an object activates it and every child
// that is itself active; hiding deactivates them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.hpp"
#include "Handle.hpp"
#include "Name.hpp"
#include "math.hpp"

namespace vl {

class Scene;
class TypeInfo;
struct Value;

class Object : public Entity {
 public:
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_.str(); }
  void setTag(std::string_view tag) { tag_ = Name(tag); }
  void setTag(Name tag) { tag_ = tag; }
  bool compareTag(std::string_view tag) const { return tag_.str() == tag; }
  /// For tests made every step: the tag's Name is made once, by the caller.
  bool compareTag(Name tag) const { return tag_ == tag; }
  /// "/Parent/Child": names from the root down.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Show (true) or hide (false) this object.
  void setActive(bool on);
  bool isDestroyed() const { return destroyQueued_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  /// Re-parents; keepWorld keeps the world placement (else the local one).
  void setParent(Object* parent, bool keepWorld = true);
  /// The direct child of that name, or a deeper one for "A/B/C".
  Object* find(std::string_view relativePath) const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = quatFromEuler(deg);
    moved();
  }

  /// The world placement is kept, and worked out again only after this
  /// object or a parent has moved.
  Vec3 position() const { return world().position; }
  void setPosition(Vec3 world);
  Quat rotation() const { return world().rotation; }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(Vec3 deg) { setRotation(quatFromEuler(deg)); }
  /// World scale, ignoring rotation-induced shear.
  Vec3 lossyScale() const { return world().scale; }
  /// A scene system that mirrors world placements (the physics) watches the
  /// objects it mirrors: from then on every move of such an object, or of a
  /// parent, puts it on the scene's list of moved objects (Scene::takeMoved).
  /// Counted: each watch(true) is ended by one watch(false).
  void watchPlacement(bool on);
  Mat4 localToWorld() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  /// Turns the object by degrees about an axis: in its own axes (local) or the world's.
  void rotate(Vec3 axis, float degrees, bool worldSpace = false);

  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent();
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Lookups by type match a component of type T or of a type registered as
  /// deriving from T (`inherit<T>()`): a BoxCollider is found as a Collider.
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  /// This object or any descendant, depth first; inactive ones only on request.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  /// Every component of this object with an operation of that name runs it;
  /// an object without one is no error. Nothing is sent to a hidden object.
  int sendMessage(std::string_view name, const Value& arg);
  int sendMessage(std::string_view name);

  Scene& scene() const { return *scene_; }

 private:
  friend class Scene;
  friend class Component;
  friend class StepInterpolation;
  Object() = default;
  static Name untagged();
  void propagateActive(bool on);
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  struct WorldPlacement {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  const WorldPlacement& world() const;
  /// The local placement or the parent changed.
  void moved() {
    if (!worldStale_) markStale();
  }
  void markStale();

  Scene* scene_ = nullptr;
  std::string name_;
  Name tag_ = untagged();
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  /// The object's entry in the scene's step interpolation; −1: not tracked.
  int stepSlot_ = -1;
  /// Its entry in the scene's list of the objects it owns.
  std::size_t ownerSlot_ = 0;
  // A stale object's children are stale too, so a move stops at the first
  // stale one; a watched object that is stale is on the scene's moved list.
  mutable WorldPlacement world_;
  mutable bool worldStale_ = true;
  bool listedMoved_ = false;
  bool freeing_ = false;
  int watchers_ = 0;
};

template <class T>
T* Object::getComponent() const {
  for (const auto& c : components_)
    if (c->is<T>()) return static_cast<T*>(c.get());
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->is<T>()) out.push_back(static_cast<T*>(c.get()));
  return out;
}

template <class T>
void Object::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->is<T>()) {
      out.push_back(static_cast<T*>(c.get()));
      if (firstOnly) return;
    }
  }
  for (Object* child : children_) {
    child->collect(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive, false);
  return out;
}

template <class T>
T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren() const {
  return object_->getComponentInChildren<T>();
}

}  // namespace vl
