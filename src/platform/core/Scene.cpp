/*
 * Holds a scene's object tree and drives its components from creation to freeing. Once a build
 * ends, active components are woken and become live, which puts them on the per-frame call lists
 * and queues their start. Each frame then runs pending starts, the fixed steps, the update calls,
 * due routines and delayed calls, the late calls, and last the queued destructions. Component code
 * may change the scene during these passes, so call lists get null slots and scheduled entries get
 * dead flags first, and are tidied up later.
 */
#include "Scene.hpp"

#include <algorithm>
#include <chrono>

#include "log.hpp"

namespace vl {

namespace {
// These index lists_ and each component's listIndex_, and must keep the order of kCalls in
// runList.
constexpr int kFrame = 0, kFixed = 1, kLate = 2;
}

Scene::Scene(SceneContext context, std::string name) : context_(context), name_(std::move(name)) {}

Scene::~Scene() {
  // While this is set componentBecameLive does nothing, so an onDisable that shows something again
  // cannot put components back on the call lists.
  tearingDown_ = true;
  // Hide everything (onDisable), then onDestroy, then free: components may
  // still look at each other in onDisable and onDestroy.
  std::vector<Object*> all = allObjects();
  for (Object* o : roots_)
    if (o->activeInHierarchy_) o->propagateActive(false);
  // Components that never had their awake call get no onDestroy either.
  for (Object* o : all)
    for (auto& c : o->components_)
      if (c->awoken_)
        runComponentCall(
            *c, "onDestroy", [&] { c->onDestroy(); }, true);
  // Entries whose frame was already destroyed hold a null handle and are skipped.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  delayed_.clear();
  systems_.clear();
  roots_.clear();
  // Children before parents, so nothing points at a freed parent.
  moved_.clear();
  std::reverse(all.begin(), all.end());
  // Freeing only empties slots here and moves nothing, so every ownerSlot_ stays right until the
  // vector is cleared.
  for (Object* o : all) objects_[o->ownerSlot_].reset();
  objects_.clear();
}

Object* Scene::createObject(std::string name, Object* parent) {
  auto obj = std::unique_ptr<Object>(new Object());
  Object* o = obj.get();
  o->scene_ = this;
  o->name_ = std::move(name);
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  // destroyNow relies on this being the object's index in objects_, so it can free the object
  // without a search.
  o->ownerSlot_ = objects_.size();
  objects_.push_back(std::move(obj));
  return o;
}

void Scene::takeMoved(std::vector<Object*>& out) {
  out.clear();
  // The swap hands the list over without copying and leaves moved_ with the caller's emptied
  // buffer to fill again.
  out.swap(moved_);
  for (Object* o : out) {
    o->listedMoved_ = false;
    o->world();  // fresh again, so that its next move lists it again
  }
}

void Scene::endBuild(const std::vector<Object*>& builtRoots) {
  // Builds can nest. Only the call that brings the count to zero goes on, and it handles just the
  // roots passed to it.
  if (--building_ > 0) return;
  // Parents first; creation of every active object before any start.
  std::vector<Object*> order;
  for (Object* r : builtRoots) collectDepthFirst(r, order);
  for (Object* o : order) {
    if (o->destroyQueued_) continue;
    // The list has parents first, so the parent's state is already settled here. A root with
    // activeSelf_ false makes its child inactive even when the child's own activeSelf_ is true.
    bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    o->activeInHierarchy_ = o->activeSelf_ && parentActive;
  }
  for (Object* o : order) {
    if (!o->activeInHierarchy_ || o->destroyQueued_) continue;
    // The pointers are copied because awake and onEnable may add components, which could
    // reallocate components_ during the loop.
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      wake(*c);
      // Checked after wake, because awake may have disabled the component or hidden its object.
      if (c->enabled_ && o->activeInHierarchy_) componentBecameLive(*c);
    }
  }
}

void Scene::collectDepthFirst(Object* o, std::vector<Object*>& out) const {
  out.push_back(o);
  for (Object* c : o->children_) collectDepthFirst(c, out);
}

std::vector<Object*> Scene::allObjects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (Object* r : roots_) collectDepthFirst(r, out);
  return out;
}

// For "/Zone/Door" the root name is "Zone" and the rest, "Door", goes to that root's find. Roots
// can share a name: when one lacks the rest of the path, the next match is tried. A path without a
// leading slash finds nothing.
Object* Scene::findPath(std::string_view path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Object* r : roots_) {
    if (r->name_ != first || r->destroyQueued_) continue;
    if (slash == std::string_view::npos) return r;
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
  const std::optional<Name> name = Name::find(tag);  // no object has a tag never made
  return name ? findWithTag(*name) : nullptr;
}

// The first match in depth-first order wins, and hidden objects or those queued for destruction
// are passed over. Each call lists the whole scene, so its cost grows with the number of objects.
Object* Scene::findWithTag(Name tag) const {
  for (Object* o : allObjects())
    if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == tag) return o;
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  const std::optional<Name> name = Name::find(tag);
  if (!name) return out;
  for (Object* o : allObjects())
    if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == *name) out.push_back(o);
  return out;
}

void Scene::wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so awake runs at most once even if it leads back here.
  c.awoken_ = true;
  runComponentCall(c, "awake", [&] { c.awake(); });
}

void Scene::componentBecameLive(Component& c) {
  if (c.live_ || tearingDown_) return;
  c.live_ = true;
  const TypeInfo& t = *c.type_;
  if (t.hasUpdate) listAdd(kFrame, c);
  if (t.hasFixedUpdate) listAdd(kFixed, c);
  if (t.hasLateUpdate) listAdd(kLate, c);
  // A component hidden and shown again before its start is still in the queue; startQueued_ keeps
  // it from being added twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(Ref<Component>(&c));
  }
  runComponentCall(c, "onEnable", [&] { c.onEnable(); });
}

// Clearing live_ first makes a nested call return at once. Delayed calls are not cancelled here,
// unlike routines.
void Scene::componentLeftLive(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  for (int l = 0; l < 3; ++l) listRemove(l, c);
  // Routines belong to the object being shown; hiding or disabling ends them.
  stopRoutines(c, {}, true);
  runComponentCall(
      c, "onDisable", [&] { c.onDisable(); }, true);
}

void Scene::listAdd(int list, Component& c) {
  CallList& l = lists_[list];
  c.listIndex_[list] = int(l.items.size());
  l.items.push_back(&c);
  ++l.live;
}

void Scene::listRemove(int list, Component& c) {
  int i = c.listIndex_[list];
  if (i < 0) return;
  // The slot is emptied, not erased, because runList may be walking this list by index. An index
  // of -1 means the component is not on the list.
  lists_[list].items[std::size_t(i)] = nullptr;
  lists_[list].holes = true;
  --lists_[list].live;
  c.listIndex_[list] = -1;
}

// Closes the holes while keeping the call order: [A, null, C] becomes [A, C], and C's index
// changes from 2 to 1.
void Scene::compact(CallList& l, int which) {
  if (!l.holes) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < l.items.size(); ++r) {
    if (!l.items[r]) continue;
    l.items[w] = l.items[r];
    l.items[w]->listIndex_[which] = int(w);
    ++w;
  }
  l.items.resize(w);
  l.holes = false;
}

void Scene::runList(int which, void (Component::*fn)()) {
  static constexpr std::string_view kCalls[] = {"update", "fixedUpdate", "lateUpdate"};
  CallList& l = lists_[which];
  // The count is taken once, so components that join during the pass wait for the next one. Each
  // slot is read afresh, since a call may empty later slots or make the vector reallocate.
  const std::size_t n = l.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = l.items[i];
    if (c && c->started_) runComponentCall(*c, kCalls[which], [&] { (c->*fn)(); });
  }
  compact(l, which);
}

void Scene::runStarts() {
  // A start may make further components live, so batches are taken until none is left.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      // A component that is not live now loses its place, but with startQueued_ cleared
      // componentBecameLive will queue it again.
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      runComponentCall(*c, "start", [&] { c->start(); });
    }
  }
}

namespace {
using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
}  // namespace

void Scene::runFixedStep() {
  Time& t = time();
  t.setInFixedStep(true);
  auto t0 = timing_ ? Clock::now() : Clock::time_point();
  runStarts();
  interpolation_.beginStep();
  runList(kFixed, &Component::fixedUpdate);
  auto t1 = timing_ ? Clock::now() : Clock::time_point();
  if (timing_) timings_.fixedCalls += std::chrono::duration<double>(t1 - t0).count();
  float dt = t.fixedDeltaTime();
  // Indexing with the size read each time still works if a system is added during the loop.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->fixedStep(dt);
  interpolation_.endStep();
  if (timing_) {
    timings_.systems += since(t1);
    ++timings_.fixedSteps;
  }
  t.setInFixedStep(false);
}

void Scene::runUpdate() {
  // Catches components that became live during the fixed steps, so they are started before their
  // first update.
  runStarts();
  runList(kFrame, &Component::update);
}

void Scene::runLate() {
  runList(kLate, &Component::lateUpdate);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->lateFrame();
}

void Scene::runFrame(double realSeconds) {
  Time& t = time();
  t.beginFrame(realSeconds);
  ++framesRun_;
  timings_ = {};
  runStarts();
  while (t.takeFixedStep()) runFixedStep();
  auto t0 = timing_ ? Clock::now() : Clock::time_point();
  runUpdate();
  runScheduled();
  auto t1 = timing_ ? Clock::now() : Clock::time_point();
  runLate();
  // Queued objects are freed only here, so pointers to them stay usable through the rest of the
  // frame's calls.
  flushDestroyed();
  if (timing_) {
    timings_.frameCalls = std::chrono::duration<double>(t1 - t0).count();
    timings_.late = since(t1);
  }
}

void Scene::startRoutine(Component& owner, Routine routine, std::string_view name) {
  // From here the scene owns the coroutine frame, and every path that drops it must destroy the
  // handle.
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.object_->activeInHierarchy()) {
    // A hidden object runs no routines.
    h.destroy();
    return;
  }
  // Set before the first resume, because the body may stop its own routines and stopRoutines
  // returns early without this flag.
  owner.scheduled_ = true;
  routines_.push_back({&owner, std::string(name), h});
  resume(routines_.size() - 1);
}

void Scene::resume(std::size_t index) {
  Routine::Handle h = routines_[index].handle;
  // Tells stopRoutines not to destroy a frame that is still executing; it then only marks the
  // entry dead, and the check below destroys it.
  routines_[index].running = true;
  {
    ComponentCallScope scope;
    h.resume();
  }
  RoutineEntry& r = routines_[index];  // the vector may have grown meanwhile
  r.running = false;
  // Copied out because the promise that holds it goes when the handle is destroyed.
  const std::exception_ptr error = h.promise().error;
  if (error || h.done()) r.dead = true;
  if (r.dead) {
    h.destroy();
    r.handle = {};
    // A routine that failed is its component's fault, like any of its calls.
    if (error) {
      Component& owner = *r.owner;
      const std::string call = "routine " + r.name;
      runComponentCall(owner, call, [&] { std::rethrow_exception(error); });
    }
    return;
  }
  const double w = h.promise().waitSeconds;
  // A wait of 1.5 begun at time 10 gives 11.5, while -1 means the next frame. A wait of 0 also
  // resumes no earlier than the next frame, because runScheduled skips routines suspended in the
  // current one.
  r.resumeAt = w < 0 ? -1 : time().time() + w;
  r.suspendedFrame = time().frameCount();
}

// Stops every routine of the owner with that name, or all of them when `all` is set, whatever the
// name.
void Scene::stopRoutines(const Component& owner, std::string_view name, bool all) {
  if (!owner.scheduled_) return;
  for (auto& r : routines_) {
    if (r.dead || r.owner != &owner || (!all && r.name != name)) continue;
    r.dead = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!r.running && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Scene::cancelCalls(const Component& owner, std::string_view name, bool all) {
  if (!owner.scheduled_) return;
  for (auto& d : delayed_)
    if (!d.dead && d.owner == &owner && (all || d.name == name)) d.dead = true;
}

void Scene::runScheduled() {
  // Due times are compared a microsecond early: a delay given as a float
  // (0.3f is a hair above 0.3) or summed from frame times still falls due on
  // the frame it names.
  constexpr double kDueTolerance = 1e-6;
  const double now = time().time() + kDueTolerance;
  const std::uint64_t frame = time().frameCount();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.dead || r.running || r.suspendedFrame >= frame) continue;
    // With resumeAt 11.5 and a game time of 11.4999995, now is 11.5000005 and the routine resumes.
    if (r.resumeAt >= 0 && now < r.resumeAt) continue;
    resume(i);
  }
  std::erase_if(routines_, [](const RoutineEntry& r) {
    if (r.dead && r.handle && !r.running) r.handle.destroy();
    return r.dead && !r.running;
  });

  const std::size_t m = delayed_.size();
  for (std::size_t i = 0; i < m; ++i) {
    if (delayed_[i].dead || delayed_[i].scheduledFrame >= frame || now < delayed_[i].due) continue;
    // Marked before the call so it runs once. Owner and operation are copied out because the call
    // may add delayed calls and reallocate the vector.
    delayed_[i].dead = true;
    Component* owner = delayed_[i].owner;
    const OperationInfo* op = delayed_[i].op;
    // The Value is empty, so an operation that takes an argument receives its fallback: false, 0,
    // an empty string or null.
    runComponentCall(*owner, op->name, [&] { op->call(*owner, Value()); });
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.dead; });
}

void Scene::destroy(Object* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void Scene::destroy(Component* component) {
  if (!component) return;
  destroyComponentQueue_.push_back(component);
}

void Scene::destroyImmediate(Object* object) {
  if (!object) return;
  // Makes a later destroy() of this object, for instance from its own onDestroy, do nothing.
  object->destroyQueued_ = true;
  destroyNow(object);
}

void Scene::destroyNow(Object* object) {
  // Hiding the whole subtree first lets every onDisable run before any onDestroy.
  if (object->activeInHierarchy_) object->propagateActive(false);
  std::vector<Object*> sub;
  collectDepthFirst(object, sub);
  for (Object* o : sub) {
    for (auto& c : o->components_) {
      stopRoutines(*c, {}, true);
      cancelCalls(*c, {}, true);
      if (c->awoken_)
        runComponentCall(
            *c, "onDestroy", [&] { c->onDestroy(); }, true);
    }
  }
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  bool listed = false;
  for (Object* o : sub) {
    // Marking the subtree lets moved_ be filtered in one pass, and only when one of its objects is
    // listed there.
    o->freeing_ = true;
    listed = listed || o->listedMoved_;
  }
  if (listed) std::erase_if(moved_, [](const Object* o) { return o->freeing_; });
  std::reverse(sub.begin(), sub.end());
  for (Object* o : sub) {
    o->children_.clear();
    // The last owned object takes the freed one's place.
    const std::size_t slot = o->ownerSlot_;
    objects_[slot].reset();
    // With five objects, freeing slot 1 moves the one in slot 4 there and updates its ownerSlot_
    // to 1. When the freed object is itself the last, there is nothing to move.
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->ownerSlot_ = slot;
    }
    objects_.pop_back();
  }
  // A routine that is still running keeps its entry, which resume needs when the body suspends.
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead && !r.running && !r.handle; });
}

void Scene::flushDestroyed() {
  // onDisable and onDestroy may queue more destructions. Those land in the emptied queues and are
  // handled in another round.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(destroyComponentQueue_);
    for (Component* c : comps) {
      Object& o = c->object();
      // Its object is about to go and will take this component with it.
      if (o.destroyQueued_) continue;
      auto it = std::find_if(o.components_.begin(), o.components_.end(), [c](auto& p) { return p.get() == c; });
      if (it == o.components_.end()) continue;
      if (c->live_) componentLeftLive(*c);
      stopRoutines(*c, {}, true);
      cancelCalls(*c, {}, true);
      if (c->awoken_)
        runComponentCall(
            *c, "onDestroy", [&] { c->onDestroy(); }, true);
      o.components_.erase(it);
    }
    std::vector<Object*> objs;
    objs.swap(destroyQueue_);
    for (Object* o : objs) {
      // A child whose parent is also queued goes with the parent.
      bool ancestorQueued = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (p->destroyQueued_) ancestorQueued = true;
      if (!ancestorQueued) destroyNow(o);
    }
  }
}

}  // namespace vl
