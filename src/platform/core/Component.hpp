#pragma once
// Components are plain classes on scene objects. Override the engine calls a
// component needs; only components that define update, fixedUpdate or
// lateUpdate are put on those lists.
//
// Lifecycle (written down once, tested once):
//   awake      when the object is first active in its scene (once)
//   onEnable   after awake, and whenever the component becomes active and enabled
//   start      once, before the first fixed or frame call, while enabled
//   fixedUpdate / physics step / trigger reports   zero or more times a frame
//   update     once a frame
//   routines and delayed calls that are due
//   lateUpdate once a frame
//   onDisable  when hidden or disabled; onDestroy when destroyed (if awoken)

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Handle.hpp"
#include "TypeId.hpp"
#include "check.hpp"
#include "math.hpp"

namespace vl {

class Component;
class Object;
class Scene;
class Engine;
class Time;
class Log;
class Routine;
class TypeInfo;
struct Value;

/// What the character capsule reports for each collider it touches in a
/// move (platform/physics3d/CapsuleHitInfo.hpp).
struct CapsuleHitInfo;

class Component : public Entity {
 public:
  Component() = default;
  ~Component() override;

  Object& object() const { return *object_; }
  Scene& scene() const;
  /// The engine this scene runs in (tests may run a scene without one).
  Engine& engine() const;
  Time& time() const;
  Log& log() const;
  const TypeInfo& type() const { return *type_; }
  /// Whether this component is a T: its registered type, or a base that type
  /// names with `inherit<T>()`. No cast: a look along the type's lineage.
  template <class T>
  bool is() const {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<T, Component>) {
      return true;
    } else {
      const TypeId want = typeIdOf<T>();
      if (typeId_ == want) return true;
      for (TypeId id : bases_)
        if (id == want) return true;
      return false;
    }
  }

  bool enabled() const { return enabled_; }
  /// Switches the component on or off; one switched off by a fault stays off.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Trigger reports: `other` is the other collider component.
  virtual void onTriggerEnter(Component& other) { (void)other; }
  virtual void onTriggerStay(Component& other) { (void)other; }
  virtual void onTriggerExit(Component& other) { (void)other; }
  /// Solid-contact reports (2D bodies): `other` is the other collider component.
  virtual void onCollisionEnter(Component& other) { (void)other; }
  virtual void onCollisionStay(Component& other) { (void)other; }
  virtual void onCollisionExit(Component& other) { (void)other; }
  /// The character capsule on this object touched a collider while moving.
  virtual void onCapsuleHit(const CapsuleHitInfo& hit) { (void)hit; }

  /// Starts a timed routine owned by this component; its body runs at once up
  /// to the first wait. The name lets it be stopped by name.
  void startRoutine(Routine routine, std::string_view name = {});
  /// Starts the registered routine of that name; false when there is none.
  bool startRoutine(std::string_view name);
  /// Stops every running instance of the routine of that name.
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  /// Number of running routines of this component with that name.
  int runningRoutines(std::string_view name) const;

  /// Runs this component's registered operation `name` once, `seconds` of
  /// scaled game time from now (a delay of whole frames runs on its frame).
  /// False when there is no such operation.
  bool invoke(std::string_view name, double seconds);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  /// Calls a registered operation of this component by name.
  bool call(std::string_view name, const Value& arg);

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren() const;

  /// Whether one of its calls failed (see runComponentCall): it is off for good.
  bool faulted() const { return faulted_; }
  /// The engine's side of a call that failed: logs one error line naming the
  /// scene file, the object, the component, the call and what went wrong
  /// (with the references it holds that are not set, and the tags it looks
  /// for that no shown object has), and switches the component off for good.
  /// A component that failed once is not reported again.
  void fault(std::string_view call, std::string_view what, bool unsetReference);

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  // The registered type's id, and its registered bases' ids, nearest first
  // (from the TypeInfo's lineage, which lives as long as the registry).
  TypeId typeId_ = 0;
  std::span<const TypeId> bases_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable ran without a matching onDisable
  bool startQueued_ = false;
  bool scheduled_ = false;  // has had a routine or a delayed call: ending it looks for them
  bool faulted_ = false;
  int listIndex_[3] = {-1, -1, -1};
};

/// Runs one of the engine's calls into a component (`run` makes it; `call`
/// names it for the log: "start", "onTriggerEnter"). A failed check or a
/// reference that is not set used meanwhile, or any other exception, ends the
/// call there: the component is switched off (Component::fault) and the game
/// goes on. A faulted component gets no more calls, but for those that let
/// it let go of what it holds (onDisable, onDestroy: `evenIfFaulted`). False
/// when the call did not run to its end.
template <class Run>
bool runComponentCall(Component& c, std::string_view call, Run&& run, bool evenIfFaulted = false) {
  if (c.faulted() && !evenIfFaulted) return false;
  try {
    ComponentCallScope scope;
    run();
    return true;
  } catch (const ComponentFault& f) {
    c.fault(call, f.what(), f.unsetReference());
  } catch (const std::exception& e) {
    c.fault(call, e.what(), false);
  }
  return false;
}

/// c as a T when it is one (see Component::is), else null; null stays null.
template <class T, class C>
requires std::is_base_of_v<Component, C>
auto componentCast(C* c) {
  using Out = std::conditional_t<std::is_const_v<C>, const T, T>;
  return c && c->template is<T>() ? static_cast<Out*>(c) : nullptr;
}

}  // namespace vl
