#include "Runner.hpp"

#include <cstdio>
#include <filesystem>

#include "FrameLoop.hpp"
#include "LevelChecks.hpp"
#include "PeerWorld.hpp"
#include "PhysicsDemo.hpp"
#include "WindowRunner.hpp"
#include "hazards/HazardComponents.hpp"
#include "levelflow/LevelFlowComponents.hpp"
#include "menus/MenuComponents.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/core/Registry.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/mesh/MeshAsset.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/packages/LanguageSet.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/packages/PackageComponents.hpp"
#include "platform/physics2d/Physics2DComponents.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/ui/UiComponents.hpp"
#include "player/PlayerComponents.hpp"
#include "prototype2d/Prototype2DComponents.hpp"
#include "settings/SettingsComponents.hpp"

namespace vl {

namespace {

namespace fs = std::filesystem;

fs::path findAssets(const Options& o, const char* argv0) {
  if (!o.assets.empty()) return o.assets;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  for (fs::path p : {exe.parent_path() / "assets", exe.parent_path() / "../share/vaultline/assets"})
    if (fs::is_directory(p / "scenes")) return p;
  return VL_DEFAULT_ASSETS;
}

}  // namespace

// The registration file of every folder, engine kinds first, then the game's
// folders, then the app's own demo components. A new folder adds its line here.
void registerAllComponents() {
  static const bool once = [] {
    registerAudioComponents();
    registerPhysics3DComponents();
    registerPhysics2DComponents();
    registerNavigationComponents();
    registerAnimationComponents();
    registerUiComponents();
    registerRenderComponents();
    registerPackageComponents();
    registerPlayerComponents();
    registerLevelFlowComponents();
    registerHazardComponents();
    registerMenuComponents();
    registerSettingsComponents();
    registerPrototype2DComponents();
    registerPeerWorldComponents();
    registerPhysicsDemoComponents();
    return true;
  }();
  (void)once;
}

void registerAllAssets(Assets& assets) {
  registerAudioAssets(assets);
  registerAnimationAssets(assets);
  registerMeshAssets(assets);
  registerRenderAssets(assets);
  registerLevelFlowAssets(assets);
  registerPackageAssets(assets);
}

int run(const Options& options, const char* argv0) {
  registerAllComponents();
  fs::path assets = findAssets(options, argv0);
  if (!fs::is_directory(assets)) {
    std::fprintf(stderr, "vaultline: the asset folder %s does not exist (give it with --assets DIR)\n", assets.c_str());
    return 2;
  }

  EngineDef def;
  def.assetRoot = assets;
  def.dataDir = options.dataDir;
  def.headless = options.headless || options.listScenes || options.validate;
  def.seed = options.seed;
  def.registerAssets = registerAllAssets;
  Engine engine(def);

  if (options.listScenes) {
    auto names = engine.scenes().names();
    for (std::size_t i = 0; i < names.size(); ++i) std::printf("%zu\t%s\n", i, names[i].c_str());
    return names.empty() ? 1 : 0;
  }
  if (options.validate) {
    SceneListLoad list = SceneList::load(engine.assets());
    std::vector<std::string> errors = list.errors;
    if (list) {
      auto more = validateAll(list.list, engine.assets());
      errors.insert(errors.end(), more.begin(), more.end());
    }
    auto languages = checkLanguages(engine.assets(), Localization::kLanguagesFile);
    errors.insert(errors.end(), languages.begin(), languages.end());
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    // Levels that load but play badly: warnings, which leave the exit code alone.
    if (list)
      for (const SceneListEntry& entry : list.list.entries())
        if (SceneParse parsed = parseSceneFile(engine.assets(), entry.file))
          for (const std::string& w : levelWarnings(*parsed.scene)) std::fprintf(stderr, "%s\n", w.c_str());
    if (errors.empty()) std::printf("%zu scenes and their templates are sound\n", list.list.size());
    return errors.empty() ? 0 : 1;
  }

  std::string sceneName = options.scene;
  if (sceneName.empty()) {
    auto names = engine.scenes().names();
    if (names.empty()) {
      std::fprintf(stderr, "vaultline: the scene list is empty or unreadable\n");
      return 2;
    }
    sceneName = names.front();
  }
  if (!engine.scenes().loadNow(sceneName)) {
    std::fprintf(stderr, "vaultline: cannot start scene \"%s\" (see the lines above)\n", sceneName.c_str());
    return 2;
  }

  // The game window, and screenshots, which need GL to draw (WindowRunner.cpp);
  // both front ends run the same frame loop (FrameLoop.hpp).
  if (!options.headless || !options.screenshot.empty()) return runWindow(options, engine);
  return runHeadless(options, engine);
}

}  // namespace vl
