/*
 * Connects a component to its scene and lets its registered operations be run by name. Routines
 * and delayed calls sit in lists of the scene, each entry marked with its owner, so starting,
 * counting and stopping them goes through scene(). An operation run by call() that fails ends in
 * fault(), which logs one line and switches the component off through setEnabled().
 */
#include "Component.hpp"

#include "Object.hpp"
#include "Registry.hpp"
#include "Scene.hpp"
#include "log.hpp"

namespace vl {

Component::~Component() = default;

Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const {
  Engine* e = scene().engine();
  VL_CHECK(e, "this scene runs without an engine");
  return *e;
}

Time& Component::time() const { return scene().time(); }
Log& Component::log() const { return scene().log(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  // A faulted component can't be switched on again, but switching off must still pass, since
  // fault() sets faulted_ before it calls this.
  if (enabled_ == on || (on && faulted_)) return;
  enabled_ = on;
  Scene& s = scene();
  // While the scene is being built, the object is hidden or awake has not run, only the flag
  // changes.
  if (s.building() || !object_->activeInHierarchy() || !awoken_) return;
  if (on)
    s.componentBecameLive(*this);
  else if (live_)
    s.componentLeftLive(*this);
}

void Component::startRoutine(Routine routine, std::string_view name) {
  scene().startRoutine(*this, std::move(routine), name);
}

// The name must belong to an operation registered as a routine; one of another kind is logged and
// refused like an unknown name.
bool Component::startRoutine(std::string_view name) {
  const OperationInfo* op = type_->operation(name);
  if (!op || op->arg != ArgKind::Routine) {
    log().error("no routine named \"" + std::string(name) + "\" on " + type_->name + " of " + object_->path());
    return false;
  }
  scene().startRoutine(*this, op->routine(*this), name);
  return true;
}

void Component::stopRoutine(std::string_view name) { scene().stopRoutines(*this, name, false); }
void Component::stopAllRoutines() { scene().stopRoutines(*this, {}, true); }

int Component::runningRoutines(std::string_view name) const {
  int n = 0;
  // Dead entries can still be in the list, so they are skipped here.
  for (const auto& r : scene().routines_)
    if (r.owner == this && !r.dead && r.name == name) ++n;
  return n;
}

bool Component::invoke(std::string_view name, double seconds) {
  const OperationInfo* op = type_->operation(name);
  if (!op || op->arg != ArgKind::None) {
    log().error("no operation named \"" + std::string(name) + "\" without arguments on " + type_->name + " of " +
                object_->path());
    return false;
  }
  Scene& s = scene();
  scheduled_ = true;
  // The due time is absolute: 2.5 s asked for at 10 s gives 12.5 s. A negative delay counts as 0.
  s.delayed_.push_back({this, std::string(name), op, s.time().time() + std::max(0.0, seconds), s.time().frameCount()});
  return true;
}

void Component::cancelInvoke(std::string_view name) { scene().cancelCalls(*this, name, false); }
void Component::cancelInvoke() { scene().cancelCalls(*this, {}, true); }

bool Component::isInvoking(std::string_view name) const {
  for (const auto& d : scene().delayed_)
    if (d.owner == this && !d.dead && d.name == name) return true;
  return false;
}

// True means that the operation exists, not that it succeeded: the result of runComponentCall() is
// not passed on.
bool Component::call(std::string_view name, const Value& arg) {
  const OperationInfo* op = type_->operation(name);
  if (!op) return false;
  if (op->arg == ArgKind::Routine)
    scene().startRoutine(*this, op->routine(*this), name);
  else
    runComponentCall(*this, name, [&] { op->call(*this, arg); });
  return true;
}

namespace {

bool unset(const Value& v) {
  if (v.is<Ref<Object>>()) return !v.as<Ref<Object>>();
  if (v.is<Ref<Component>>()) return !v.as<Ref<Component>>();
  return v.isNone();
}

// "StartPosition, fppCamera": the reference fields (and working state) that
// hold nothing now, lists with an empty item among them.
std::string unsetReferences(const Component& c) {
  std::string names;
  for (const FieldInfo& f : c.type().fields) {
    const bool refs = f.kind == ValueKind::Object || f.kind == ValueKind::Component;
    const bool refList =
        f.kind == ValueKind::List && (f.elementKind == ValueKind::Object || f.elementKind == ValueKind::Component);
    if (!f.get || !(refs || refList)) continue;
    const Value v = f.get(c);
    // A single reference is judged here; a list starts as not empty and is reported once one item
    // is unset, so a list without items is not named.
    bool empty = refs && unset(v);
    if (refList && v.is<ValueList>())
      for (const Value& item : v.as<ValueList>().items) empty = empty || unset(item);
    if (empty) names += (names.empty() ? "" : ", ") + f.name;
  }
  return names;
}

}  // namespace

// Setting faulted_ first makes a second failure, such as one in onDisable during the switch-off,
// return at once without another report.
void Component::fault(std::string_view call, std::string_view what, bool unsetReference) {
  if (faulted_) return;
  faulted_ = true;
  std::string line = sceneProblemLine(*this, {{std::string(call), std::string(what)}});
  if (unsetReference) {
    // Read before setEnabled(false), so the line shows the references as the failed call left
    // them.
    const std::string names = unsetReferences(*this);
    if (!names.empty()) line += "; not set: " + names;
  }
  for (const std::string& tag : type_->neededTags)
    if (!scene().findWithTag(tag)) line += "; no shown object is tagged \"" + tag + "\"";
  log().error(line + "; " + type_->name + " is switched off");
  setEnabled(false);
}

}  // namespace vl
