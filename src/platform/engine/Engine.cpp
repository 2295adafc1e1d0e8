/*
 * Builds the services of one run and drives them frame by frame. The constructor opens the log
 * first, then makes input, preferences and random numbers, and last the scene manager. The manager
 * reads scenes through a source over the scene list and files, and makes each empty scene with a
 * factory that passes on the engine's clock, log, assets and devices. frame() runs the current
 * scene before the manager may replace it.
 */
#include "Engine.hpp"

#include "platform/app_services/AppServices.hpp"
#include "platform/app_services/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/DataDir.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/SceneList.hpp"

namespace vl {

namespace {

// Scenes come from the scene list and the scene files under the asset root.
class FileSceneSource : public SceneSource {
 public:
  FileSceneSource(Assets& assets, Log& log) : assets_(assets) {
    SceneListLoad load = SceneList::load(assets_);
    // Errors in the list are logged, not thrown, and whatever list came back is kept.
    for (const std::string& e : load.errors) log.error(e);
    list_ = std::move(load.list);
  }
  std::vector<std::string> names() const override {
    std::vector<std::string> out;
    for (const auto& e : list_.entries()) out.push_back(e.name);
    return out;
  }
  // Joins the parse errors with line breaks into one message; the null result is what tells the
  // manager that the load failed.
  std::shared_ptr<const void> prepare(const std::string& name, std::string& error) override {
    SceneParse p = parseSceneByName(list_, name, assets_);
    if (!p) {
      error.clear();
      for (const std::string& e : p.errors) error += (error.empty() ? "" : "\n") + e;
      return nullptr;
    }
    return p.scene;
  }
  void build(const std::shared_ptr<const void>& prepared, Scene& scene) override {
    // The cast holds only for a pointer that prepare() of this source returned, since the type is
    // lost on the way.
    buildScene(*static_cast<const SceneDescription*>(prepared.get()), scene);
  }
  const SceneList& list() const { return list_; }

 private:
  Assets& assets_;
  SceneList list_;
};

}  // namespace

Engine::Engine(const EngineDef& def) : def_(def), assets_(def.assetRoot) {
  log_.setEcho(def.echoLog);
  std::filesystem::path dataDir = def.dataDir.empty() ? defaultDataDir() : def.dataDir;
  // With preferences in memory, neither the data folder nor a log file is made.
  if (!def.memoryPrefs) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    log_.openFile(dataDir / "vaultline.log");
  }
  input_ = std::make_unique<Input>();
  PrefStoreDef prefs;
  prefs.dir = dataDir;
  prefs.memoryOnly = def.memoryPrefs;
  prefs_ = std::make_unique<PrefStore>(prefs, log_);
  random_ = std::make_unique<Random>(def.seed);
  app_ = std::make_unique<AppServices>();
  // Asset kinds are registered before the source first reads through the assets.
  if (def.registerAssets) def.registerAssets(assets_);
  source_ = std::make_unique<FileSceneSource>(assets_, log_);
  scenes_ = std::make_unique<SceneManager>(
      *source_,
      [this](const std::string& name) {
        return std::make_unique<Scene>(SceneContext{time_, log_, assets_, this, def_.seed, &devices_}, name);
      },
      [this](const std::string& error) { log_.error(error); });
  scenes_->setWaitForReleasedLoads(def.headless);
}

// Joins the worker and destroys the scene while the log, assets and services they use still exist.
Engine::~Engine() { scenes_.reset(); }

void Engine::frame(double realSeconds) {
  if (Scene* s = scenes_->current()) s->runFrame(realSeconds);
  scenes_->poll();
  app_->reapOpeners();
}

}  // namespace vl
