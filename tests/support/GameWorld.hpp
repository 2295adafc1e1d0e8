#pragma once
// A whole engine for game tests: in-memory preferences, the game's assets,
// every component type registered, and a scene that the test builds in code
// (or loads by name). frame() runs one frame the way the headless runner does.

#include <cstdint>
#include <string>

#include "Runner.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl::test {

struct GameWorld {
  Engine engine;
  Scene* scene = nullptr;

  /// The seed is the run's (random numbers, particles, spawners).
  explicit GameWorld(const std::string& sceneName = "Test", std::uint64_t seed = 1) : engine(def(seed)) {
    scene = &engine.scenes().replaceWithEmpty(sceneName);
  }

  static EngineDef def(std::uint64_t seed = 1) {
    registerAllComponents();
    EngineDef d;
    d.seed = seed;
    d.assetRoot = VL_TEST_ASSETS;
    d.memoryPrefs = true;
    d.echoLog = false;
    d.registerAssets = registerAllAssets;
    return d;
  }

  Input& input() { return engine.input(); }
  Log& log() { return engine.log(); }
  Time& time() { return engine.time(); }

  /// Loads a scene of the scene list now; the scene pointer follows.
  bool load(const std::string& name) {
    bool ok = engine.scenes().loadNow(name);
    scene = engine.scene();
    return ok;
  }

  /// Starts input frame `frameCount()`: set keys and axes after this, then call step().
  void beginInput() { engine.input().beginFrame(engine.time().frameCount(), float(dt)); }
  /// Runs the frame begun with beginInput().
  void step() {
    // As the runners do: the interface reads this run's input.
    if (Scene* s = engine.scene()) {
      UiSystem& ui = s->system<UiSystem>();
      ui.setInput(&engine.input());
      ui.update();
    }
    engine.frame(dt);
    scene = engine.scene();
  }
  /// Runs n frames with no input.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      beginInput();
      step();
    }
  }

  double dt = 0.02;  ///< one fixed step a frame unless a test changes it
};

}  // namespace vl::test
