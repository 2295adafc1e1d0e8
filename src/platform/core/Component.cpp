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
  if (enabled_ == on) return;
  enabled_ = on;
  Scene& s = scene();
  if (s.building() || !object_->activeInHierarchy() || !awoken_) return;
  if (on)
    s.componentBecameLive(*this);
  else if (live_)
    s.componentLeftLive(*this);
}

void Component::startRoutine(Routine routine, std::string_view name) {
  scene().startRoutine(*this, std::move(routine), name);
}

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

bool Component::call(std::string_view name, const Value& arg) {
  const OperationInfo* op = type_->operation(name);
  if (!op) return false;
  if (op->arg == ArgKind::Routine)
    scene().startRoutine(*this, op->routine(*this), name);
  else
    op->call(*this, arg);
  return true;
}

}  // namespace vl
