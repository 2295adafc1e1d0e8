/*
 * Turns the parsed options into one run of the program and its exit code. run() registers the
 * component types, finds the assets, reads a replay if one is given, sets up an engine to suit the
 * task, and then does one job: list scenes, bake navigation meshes, validate, or play. Playing
 * goes through runWindow() or runHeadless(), with a RunSession that carries the replay. The replay
 * has to be read before the engine is made, because the engine's seed and storage depend on it. A
 * run refused here returns 2.
 */
#include "Runner.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "FrameLoop.hpp"
#include "LevelChecks.hpp"
#include "NavBake.hpp"
#include "PeerWorld.hpp"
#include "PhysicsDemo.hpp"
#include "StartClock.hpp"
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
#include "platform/prefs/DataDir.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/ui/UiComponents.hpp"
#include "player/PlayerComponents.hpp"
#include "prototype2d/Prototype2DComponents.hpp"
#include "replays/ReplayComponents.hpp"
#include "replays/RunSession.hpp"
#include "settings/SettingsComponents.hpp"

namespace vl {

namespace {

namespace fs = std::filesystem;

// Takes --assets as given; run() checks that it exists. Otherwise it looks beside the executable,
// then in ../share/vaultline/assets, accepting a folder only if it holds a scenes folder, and
// falls back to the path set at build time. Where /proc/self/exe cannot be resolved, argv0 made
// absolute against the current directory stands in.
fs::path findAssets(const Options& o, const char* argv0) {
  if (!o.assets.empty()) return o.assets;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  for (fs::path p : {exe.parent_path() / "assets", exe.parent_path() / "../share/vaultline/assets"})
    if (fs::is_directory(p / "scenes")) return p;
  return VL_DEFAULT_ASSETS;
}

// Gives, for example, "finished after 12.50 s, 1 death, 3 pickups". checkReplay() uses it for both
// the new and the recorded result, so the two read alike.
std::string describe(const ReplayResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%s after %.2f s, %d death%s, %d pickup%s", r.finished ? "finished" : "not finished",
                r.time, r.deaths, r.deaths == 1 ? "" : "s", r.pickups, r.pickups == 1 ? "" : "s");
  return text;
}

// After a replay: whether it came out as it was recorded; the exit code.
int checkReplay(const Options& options, const ReplayResult& recorded, const RunSession& session) {
  const std::string file = options.replay.string();
  const std::optional<RunOutcome>& outcome = session.outcome();
  if (!outcome) {
    std::fprintf(stderr, "vaultline: %s: the replay's level never started\n", file.c_str());
    return 1;
  }
  if (outcome->result != recorded) {
    std::fprintf(stderr, "vaultline: %s: the replay came out %s; it was recorded %s\n", file.c_str(),
                 describe(outcome->result).c_str(), describe(recorded).c_str());
    return 1;
  }
  std::printf("%s: %s \"%s\", %s, as recorded\n", file.c_str(), outcome->level.c_str(), outcome->mode.c_str(),
              describe(outcome->result).c_str());
  return 0;
}

}  // namespace

// The registration file of every folder, engine kinds first, then the game's
// folders, then the app's own demo components. A new folder adds its line here.
void registerAllComponents() {
  // A static local is initialised once per process, even when several threads arrive together, so
  // a second call registers nothing twice.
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
    registerReplayComponents();
    registerPeerWorldComponents();
    registerPhysicsDemoComponents();
    return true;
  }();
  (void)once;
}

// Passed to an engine as EngineDef::registerAssets. It fills the Assets it is given, so it has to
// run again for another engine and has no once guard like the components.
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
  // Reported on the terminal only: the problem screen in the window is itself built on an engine
  // with this folder.
  if (!fs::is_directory(assets)) {
    std::fprintf(stderr, "vaultline: the asset folder %s does not exist (give it with --assets DIR)\n", assets.c_str());
    return 2;
  }

  // The game window, and screenshots, which need GL to draw (WindowRunner.cpp);
  // both front ends run the same frame loop (FrameLoop.hpp).
  const bool window = !options.headless || !options.screenshot.empty();
  // What stops a run before it starts: said on the terminal, and in the
  // window when the run has one.
  auto refuse = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "vaultline: %s\n", line.c_str());
    // Listing and validating are jobs for the terminal, so they open no window even when
    // --headless is absent.
    if (window && !options.listScenes && !options.validate) showStartProblem(options, assets, lines);
    return 2;
  };

  // A replay is read whole before anything starts: a bad file changes nothing.
  std::optional<Replay> replay;
  if (!options.replay.empty()) {
    ReplayRead read = readReplayFile(options.replay);
    if (!read) return refuse({read.error});
    replay = std::move(read.replay);
    if (!options.scene.empty() && options.scene != replay->level)
      return refuse({options.replay.string() + ": the run is of level \"" + replay->level + "\", not of --scene \"" +
                     options.scene + "\""});
  }

  EngineDef def;
  def.assetRoot = assets;
  def.dataDir = options.dataDir;
  def.headless = options.headless || options.listScenes || options.validate;
  // The recorded seed replaces --seed, so the replay's random numbers start where the run's did.
  def.seed = replay ? replay->sceneSeed : options.seed;
  def.registerAssets = registerAllAssets;
  // A replay plays with the settings its run began with and stores nothing.
  def.memoryPrefs = replay.has_value();
  // Checking and baking run levels' first frames and leave the player's data alone.
  if (options.validate || options.bakeNavAll || !options.bakeNav.empty()) {
    // Has to come after the assignments above, since it overrides them whether or not a window or
    // a replay was asked for. Validation also turns off the log echo and prints its own findings
    // instead.
    def.headless = def.memoryPrefs = true;
    def.echoLog = !options.validate;
  }
  // Declared before the session, which is given a reference to it: locals are destroyed in reverse
  // order, so the engine outlives the session.
  Engine engine(def);
  RunSession session(
      engine,
      {.folder = replay ? fs::path() : (options.dataDir.empty() ? defaultDataDir() : options.dataDir) / "replays",
       .gameVersion = VL_VERSION,
       .committed = assets / "input"});

  // From here the first matching option wins: listing, baking all, baking the named scenes,
  // validating. With none of them the game plays.
  if (options.listScenes) {
    auto names = engine.scenes().names();
    for (std::size_t i = 0; i < names.size(); ++i) std::printf("%zu\t%s\n", i, names[i].c_str());
    return names.empty() ? 1 : 0;
  }
  if (options.bakeNavAll) return bakeNavMeshes(engine, scenesWithNavAgents(engine));
  if (!options.bakeNav.empty()) return bakeNavMeshes(engine, options.bakeNav);
  if (options.validate) {
    SceneListLoad list = SceneList::load(engine.assets());
    std::vector<std::string> errors = list.errors;
    // If the scene list itself does not load, there are no scenes to check and its own errors are
    // reported. The language check runs either way.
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
        if (SceneParse parsed = parseSceneFile(engine.assets(), entry.file)) {
          for (const std::string& w : levelWarnings(*parsed.scene)) std::fprintf(stderr, "%s\n", w.c_str());
          if (std::string w = navBakeWarning(engine, entry.name, *parsed.scene); !w.empty())
            std::fprintf(stderr, "%s\n", w.c_str());
        }
    if (errors.empty()) std::printf("%zu scenes and their templates are sound\n", list.list.size());
    return errors.empty() ? 0 : 1;
  }

  std::string sceneName = options.scene;
  Options runOptions = options;
  ReplayResult recorded;
  if (replay) {
    if (engine.scenes().indexOf(replay->level) < 0)
      return refuse({options.replay.string() + ": the run is of level \"" + replay->level +
                     "\", which is not in the scene list"});
    if (replay->gameVersion != VL_VERSION)
      std::fprintf(stderr, "vaultline: %s: recorded by version %s of the game, this is %s; it may play differently\n",
                   options.replay.c_str(), replay->gameVersion.c_str(), VL_VERSION);
    sceneName = replay->level;
    recorded = replay->result;
    // A headless replay without --frames runs for as many frames as were recorded, and at least
    // one: 900 recorded frames give 900, none gives 1. With a window or a screenshot the limit
    // stays as given.
    if (!runOptions.frames && options.headless && options.screenshot.empty())
      runOptions.frames = std::max<std::uint64_t>(1, replay->frames.size());
    // The move may leave the replay empty, so its level, result and frame count are taken out
    // above.
    session.playReplay(std::move(*replay));
  }
  if (sceneName.empty()) {
    auto names = engine.scenes().names();
    if (names.empty()) return refuse({"the scene list is empty or unreadable"});
    sceneName = names.front();
  }
  // The window starts the scene itself, read while it opens.
  if (!window) {
    const bool loaded = engine.scenes().loadNow(sceneName);
    startClockMark("scene loaded");
    if (!loaded) return sceneCannotStart(options, engine, sceneName);
  }
  const int exitCode =
      window ? runWindow(runOptions, engine, &session, sceneName) : runHeadless(runOptions, engine, &session);
  // Only a headless replay that ended with code 0 is compared with its record. A window can be
  // closed before the run is over, so its result is not checked, and an error code is passed on
  // unchanged.
  if (!session.replaying() || exitCode != 0 || window) return exitCode;
  return checkReplay(options, recorded, session);
}

}  // namespace vl
