#pragma once
// A scene: the objects of one level or menu, their frame lists, their timed
// routines and delayed calls, and the systems (physics, audio…) attached to it.
// Nothing changes the scene while it is walked: destruction marks and queues,
// lists are walked over the length they had when the pass began.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Asset.hpp"
#include "Object.hpp"
#include "Registry.hpp"
#include "Routine.hpp"
#include "RunDevices.hpp"
#include "StepInterpolation.hpp"
#include "Time.hpp"
#include "check.hpp"

namespace vl {

class Log;
class Random;
class Scene;

/// Where the time of the last frame went, in seconds of wall-clock time
/// (benchmarks and the headless runner's --timings).
struct FrameTimings {
  double fixedCalls = 0;  ///< fixed calls of every fixed step
  double systems = 0;     ///< the systems' fixed steps: physics steps and their reports
  double frameCalls = 0;  ///< frame calls, routines and delayed calls
  double late = 0;        ///< late calls and the systems' frame work
  int fixedSteps = 0;
};

/// What a scene needs from the run it lives in.
struct SceneContext {
  Time& time;
  Log& log;
  Assets& assets;
  Engine* engine = nullptr;  ///< null in tests that run a bare scene
  /// The run's seed: whatever a scene draws at random (particles) starts from it.
  std::uint64_t seed = 1;
  /// The renderer and sound device of the run; null (or empty) headless.
  const RunDevices* devices = nullptr;
};

/// A per-scene engine service driven by the frame (physics, audio, animation).
/// Systems are made on first use by `Scene::system<T>()`.
class SceneSystem {
 public:
  explicit SceneSystem(Scene& scene) : scene_(scene) {}
  virtual ~SceneSystem() = default;
  /// After the fixed calls of a fixed step: step the world, report contacts.
  virtual void fixedStep(float dt) { (void)dt; }
  /// After the frame calls, routines and late calls.
  virtual void lateFrame() {}
  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
};

class Scene {
 public:
  Scene(SceneContext context, std::string name = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// The file the scene was built from, as error lines name it
  /// ("assets/scenes/lvl001.json"); empty for one built in code.
  const std::string& source() const { return source_; }
  void setSource(std::string file) { source_ = std::move(file); }
  /// What begins an error line about the scene's data: "<source>: ", or
  /// nothing for a scene built in code.
  std::string linePrefix() const { return source_.empty() ? std::string() : source_ + ": "; }
  Time& time() const { return context_.time; }
  /// The poses of objects that move on fixed steps, blended for drawing.
  StepInterpolation& interpolation() { return interpolation_; }
  const StepInterpolation& interpolation() const { return interpolation_; }
  Log& log() const { return context_.log; }
  Assets& assets() const { return context_.assets; }
  Engine* engine() const { return context_.engine; }
  std::uint64_t seed() const { return context_.seed; }
  /// The run's renderer and sound device; null for a bare scene.
  const RunDevices* devices() const { return context_.devices; }

  /// A new object, active, under parent (or at the root).
  Object* createObject(std::string name, Object* parent = nullptr);
  /// Marks an object (and its children) for destruction at the end of the frame.
  void destroy(Object* object);
  /// Marks a component for destruction at the end of the frame.
  void destroy(Component* component);
  /// Destroys an object at once (outside a frame only: loading, tests).
  void destroyImmediate(Object* object);

  const std::vector<Object*>& roots() const { return roots_; }
  /// Every live object, depth first from the roots.
  std::vector<Object*> allObjects() const;
  /// By path "/A/B"; null when there is none.
  Object* findPath(std::string_view path) const;
  /// The first active object with the tag, or null.
  Object* findWithTag(std::string_view tag) const;
  Object* findWithTag(Name tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const;
  /// The watched objects (Object::watchPlacement) that moved, or whose parent
  /// moved, since the last call, each once, in the order they first moved;
  /// replaces out and empties the list. For the one system that mirrors
  /// placements.
  void takeMoved(std::vector<Object*>& out);

  /// While building (a scene file, a template copy), adding components and
  /// showing objects does not wake them; endBuild wakes what is active.
  void beginBuild() { ++building_; }
  void endBuild(const std::vector<Object*>& builtRoots);
  bool building() const { return building_ > 0; }

  /// One frame of realSeconds: starts, fixed steps, frame calls, routines and
  /// delayed calls, late calls, systems, then the destruction queue.
  void runFrame(double realSeconds);
  /// Frames this scene has begun; 0 while it loads and until its first frame.
  std::uint64_t framesRun() const { return framesRun_; }
  /// The pieces of runFrame, for tests that drive a frame by hand.
  void runStarts();
  void runFixedStep();
  void runUpdate();
  void runScheduled();
  void runLate();
  void flushDestroyed();

  template <class T>
  T& system();
  template <class T>
  T* findSystem() const;

  /// Where the last frame's time went (measured only while timing is on).
  const FrameTimings& lastFrameTimings() const { return timings_; }
  void setTiming(bool on) { timing_ = on; }

  /// Number of components on each list (tests, the benchmark).
  std::size_t updateListSize() const { return lists_[0].live; }

 private:
  friend class Object;
  friend class Component;

  struct CallList {
    std::vector<Component*> items;
    std::size_t live = 0;
    bool holes = false;
  };
  struct RoutineEntry {
    Component* owner;
    std::string name;
    Routine::Handle handle;
    double resumeAt = 0;
    std::uint64_t suspendedFrame = 0;
    bool dead = false;
    bool running = false;
  };
  struct DelayedCall {
    Component* owner;
    std::string name;
    const OperationInfo* op;
    double due;
    std::uint64_t scheduledFrame;
    bool dead = false;
  };

  void wake(Component& c);
  void componentBecameLive(Component& c);
  void componentLeftLive(Component& c);
  void listAdd(int list, Component& c);
  void listRemove(int list, Component& c);
  void runList(int list, void (Component::*call)());
  void compact(CallList& list, int which);
  void startRoutine(Component& owner, Routine routine, std::string_view name);
  void resume(std::size_t index);
  void stopRoutines(const Component& owner, std::string_view name, bool all);
  void cancelCalls(const Component& owner, std::string_view name, bool all);
  void destroyNow(Object* object);
  void collectDepthFirst(Object* o, std::vector<Object*>& out) const;

  SceneContext context_;
  std::string name_;
  std::string source_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  CallList lists_[3];  // frame, fixed, late
  std::vector<Ref<Component>> pendingStart_;
  std::vector<RoutineEntry> routines_;
  std::vector<DelayedCall> delayed_;
  std::vector<Object*> destroyQueue_;
  std::vector<Object*> moved_;
  std::vector<Component*> destroyComponentQueue_;
  std::vector<std::pair<TypeId, std::unique_ptr<SceneSystem>>> systems_;
  int building_ = 0;
  std::uint64_t framesRun_ = 0;
  bool tearingDown_ = false;
  bool timing_ = false;
  FrameTimings timings_;
  StepInterpolation interpolation_;
};

template <class T>
T& Scene::system() {
  for (auto& [type, sys] : systems_)
    if (type == typeIdOf<T>()) return static_cast<T&>(*sys);
  systems_.emplace_back(typeIdOf<T>(), std::make_unique<T>(*this));
  return static_cast<T&>(*systems_.back().second);
}

template <class T>
T* Scene::findSystem() const {
  for (auto& [type, sys] : systems_)
    if (type == typeIdOf<T>()) return static_cast<T*>(sys.get());
  return nullptr;
}

template <class T>
T* Scene::findComponent() const {
  for (Object* o : allObjects())
    if (o->activeInHierarchy())
      if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Object::addComponent() {
  const TypeInfo* info = TypeRegistry::instance().find<T>();
  VL_CHECK(info, std::string("component type not registered: ") + typeid(T).name());
  return static_cast<T*>(addComponent(*info));
}

}  // namespace vl
