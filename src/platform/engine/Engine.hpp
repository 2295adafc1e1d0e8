#pragma once
// The engine: the clocks, the log, the assets, input, preferences, random
// numbers, app services, the output devices and the scene manager of one run.
// Components reach it through Component::engine(), per-scene systems the
// devices through their scene; the few statics the game names are the only
// other state that outlives a scene.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Asset.hpp"
#include "platform/core/RunDevices.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace vl {

class Input;
class PrefStore;
class Random;
class AppServices;
class Scene;

/// How an engine is made.
struct EngineDef {
  std::filesystem::path assetRoot;  ///< the asset folder
  std::filesystem::path dataDir;    ///< preferences and logs; empty: the XDG default
  bool headless = true;             ///< no window, no sound device
  std::uint64_t seed = 1;           ///< random numbers
  bool echoLog = true;              ///< log lines to stderr too
  bool memoryPrefs = false;         ///< preferences in memory only (tests)
  /// Registers the asset kinds of the engine kinds and the game (the app's list).
  std::function<void(Assets&)> registerAssets;
};

class Engine {
 public:
  explicit Engine(const EngineDef& def);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Log& log() { return log_; }
  Assets& assets() { return assets_; }
  Input& input() { return *input_; }
  PrefStore& prefs() { return *prefs_; }
  Random& random() { return *random_; }
  AppServices& app() { return *app_; }
  SceneManager& scenes() { return *scenes_; }
  /// The renderer and sound device every scene of the run uses; the window
  /// sets them, headless they stay null.
  RunDevices& devices() { return devices_; }
  /// The running scene, or null before the first load.
  Scene* scene() const { return scenes_->current(); }
  bool headless() const { return def_.headless; }

  /// One frame: input was filled by the caller; runs the scene's frame, then
  /// finishes a due scene change.
  void frame(double realSeconds);

 private:
  EngineDef def_;
  Time time_;
  Log log_;
  Assets assets_;
  RunDevices devices_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<SceneSource> source_;
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace vl
