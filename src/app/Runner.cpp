#include "Runner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "Dump.hpp"
#include "PeerWorld.hpp"
#include "PhysicsDemo.hpp"
#include "WindowRunner.hpp"
#include "hazards/HazardComponents.hpp"
#include "levelflow/LevelFlowComponents.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/mesh/MeshAsset.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/packages/PackageComponents.hpp"
#include "platform/physics2d/Physics2DComponents.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"
#include "player/PlayerComponents.hpp"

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

Value argumentValue(const CallArgument& a, Scene& scene) {
  return std::visit(
      [&](const auto& x) -> Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return Value();
        else if constexpr (std::is_same_v<T, std::string>)
          return Value(x);
        else if constexpr (std::is_same_v<T, double>)
          return Value(float(x));
        else if constexpr (std::is_same_v<T, bool>)
          return Value(x);
        else
          return Value(Ref<Object>(scene.findPath(x.path)));
      },
      a);
}

// A script's call of a component operation; false (and a log line) when the
// object, component or operation is not there.
bool runCall(Engine& engine, const std::string& file, const ScriptCall& call) {
  Scene* scene = engine.scene();
  auto fail = [&](const std::string& what) {
    engine.log().error(file + ":" + std::to_string(call.line) + ": " + what);
    return false;
  };
  if (!scene) return fail("no scene is running");
  Object* o = scene->findPath(call.objectPath);
  if (!o) return fail("there is no object " + call.objectPath + " in scene " + scene->name());
  // The same call an interface control makes: the first component of that type.
  CallBinding binding{Ref<Object>(o), call.component, call.operation, {}};
  Value arg = argumentValue(call.argument, *scene);
  if (!arg.isNone()) binding.argument.push_back(std::move(arg));
  std::string error;
  if (!invokeBinding(binding, Value(), &error)) return fail(error);
  return true;
}

// Frame-time figures of a run: wall-clock seconds per frame and where they went.
struct FrameStats {
  std::vector<double> frames;
  FrameTimings sum;
  void add(double seconds, const FrameTimings& t) {
    frames.push_back(seconds);
    sum.fixedCalls += t.fixedCalls;
    sum.systems += t.systems;
    sum.frameCalls += t.frameCalls;
    sum.late += t.late;
    sum.fixedSteps += t.fixedSteps;
  }
  std::string report() const {
    if (frames.empty()) return "no frames\n";
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double f : frames) mean += f;
    const double n = double(frames.size());
    mean /= n;
    auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, std::size_t(p * (n - 1) + 0.5))]; };
    char line[512];
    std::snprintf(line, sizeof line,
                  "frames %zu: mean %.3f ms, p50 %.3f ms, p95 %.3f ms\n"
                  "per frame: fixed calls %.3f ms, physics step and reports %.3f ms, frame calls %.3f ms, "
                  "late %.3f ms (%.2f fixed steps)\n",
                  frames.size(), mean * 1e3, pct(0.5) * 1e3, pct(0.95) * 1e3, sum.fixedCalls / n * 1e3,
                  sum.systems / n * 1e3, sum.frameCalls / n * 1e3, sum.late / n * 1e3, double(sum.fixedSteps) / n);
    return line;
  }
};

// The on-screen controls of the running scene get the script's values, and
// the interface reads this run's input.
void feedInterface(Engine& engine, const InputScriptPlayer* player) {
  Scene* scene = engine.scene();
  if (!scene) return;
  scene->system<UiSystem>().setInput(&engine.input());
  if (!player) return;
  for (Object* o : scene->allObjects()) {
    if (auto* stick = o->getComponent<VariableJoystick>()) {
      if (auto v = player->joystick())
        stick->setScriptValue(*v);
      else
        stick->clearScriptValue();
    }
    if (auto* pad = o->getComponent<UiTouchLookPad>()) {
      if (auto v = player->look())
        pad->setScriptDelta(*v);
      else
        pad->clearScriptDelta();
    }
  }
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
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("%zu scenes and their templates are sound\n", list.list.size());
    return errors.empty() ? 0 : 1;
  }

  std::unique_ptr<InputScriptPlayer> player;
  std::string scriptName;
  if (!options.input.empty()) {
    InputScriptParse parse = loadInputScript(options.input);
    if (!parse.script) {
      std::fprintf(stderr, "vaultline: %s\n", parse.error.c_str());
      return 2;
    }
    scriptName = parse.script->fileName;
    player = std::make_unique<InputScriptPlayer>(std::move(*parse.script), engine.input());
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

  // The game window, and screenshots, which need GL to draw (WindowRunner.cpp).
  if (!options.headless || !options.screenshot.empty()) return runWindow(options, engine);

  const std::uint64_t frames = options.frames.value_or(1);
  int scriptErrors = 0;
  FrameStats stats;
  for (std::uint64_t i = 0; i < frames && !engine.app().quitRequested(); ++i) {
    // Script frames count from 0: the first frame of the run is frame 0.
    const std::uint64_t frame = engine.time().frameCount();
    engine.input().beginFrame(frame, float(options.dt));
    if (player)
      for (const ScriptCall& call : player->apply(frame))
        if (!runCall(engine, scriptName, call)) ++scriptErrors;
    feedInterface(engine, player.get());
    if (options.timings && engine.scene()) engine.scene()->setTiming(true);
    auto t0 = std::chrono::steady_clock::now();
    engine.frame(options.dt);
    if (options.timings && engine.scene())
      stats.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                engine.scene()->lastFrameTimings());
  }
  if (options.timings) std::fputs(stats.report().c_str(), stdout);

  if (!options.dump.empty()) {
    std::string error;
    if (!writeDump(engine, options.dump, error)) {
      std::fprintf(stderr, "vaultline: %s\n", error.c_str());
      return 1;
    }
  }
  return scriptErrors ? 1 : 0;
}

}  // namespace vl
