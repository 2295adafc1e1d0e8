#include "FrameLoop.hpp"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "Dump.hpp"
#include "StartClock.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/core/Value.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"
#include "replays/RunSession.hpp"

namespace vl {

namespace {

using Clock = std::chrono::steady_clock;

// While the player is hidden (or missing) it is looked for again this often.
constexpr double kPlayerSearchInterval = 0.5;

// Each run gets its own number, so a later run on the same engine sets the
// scenes' links up again (a new window's textures, timing on or off).
std::atomic<std::uint64_t> runsMade{0};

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

// The script's joystick and look values of the frame reach the scene's
// on-screen controls; frames where it sets none give the pointer back.
void feedControls(LoopSceneLink& link, const InputScriptPlayer& player) {
  const std::optional<Vec2> stick = player.joystick();
  for (const Ref<VariableJoystick>& ref : link.joysticks)
    if (VariableJoystick* j = ref.get()) {
      if (stick)
        j->setScriptValue(*stick);
      else
        j->clearScriptValue();
    }
  const std::optional<Vec2> look = player.look();
  for (const Ref<UiTouchLookPad>& ref : link.lookPads)
    if (UiTouchLookPad* p = ref.get()) {
      if (look)
        p->setScriptDelta(*look);
      else
        p->clearScriptDelta();
    }
}

// One frame's wall-clock time, where the scene's part of it went, and what
// drawing it took.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct FrameRecord {
  double seconds;
  double cpuSeconds;  // the main thread's own, which other programs' work does not inflate
  FrameTimings scene;
  DrawFigures draw;
};

std::string timingReport(std::vector<FrameRecord> frames, const FrontEnd& front) {
  if (front.draws() && frames.size() > 1) frames.erase(frames.begin());
  if (frames.empty()) return "no frames\n";
  std::vector<double> sorted, sortedCpu;
  FrameTimings sum;
  double mean = 0, meanCpu = 0, cpu = 0, calls = 0, shadowCalls = 0;
  for (const FrameRecord& f : frames) {
    sorted.push_back(f.seconds);
    sortedCpu.push_back(f.cpuSeconds);
    mean += f.seconds;
    meanCpu += f.cpuSeconds;
    sum.fixedCalls += f.scene.fixedCalls;
    sum.systems += f.scene.systems;
    sum.frameCalls += f.scene.frameCalls;
    sum.late += f.scene.late;
    sum.fixedSteps += f.scene.fixedSteps;
    cpu += f.draw.renderCpuMs;
    calls += f.draw.drawCalls;
    shadowCalls += f.draw.shadowDrawCalls;
  }
  std::sort(sorted.begin(), sorted.end());
  std::sort(sortedCpu.begin(), sortedCpu.end());
  const double n = double(frames.size());
  mean /= n;
  meanCpu /= n;
  auto at = [&](const std::vector<double>& v, double p) {
    return v[std::min(v.size() - 1, std::size_t(p * (n - 1) + 0.5))];
  };
  auto pct = [&](double p) { return at(sorted, p); };
  const double scene = (sum.fixedCalls + sum.systems + sum.frameCalls + sum.late) / n;
  char text[768];
  int used = std::snprintf(
      text, sizeof text,
      "%sframes %zu: mean %.3f ms (%.1f fps), p50 %.3f ms, p95 %.3f ms, worst %.3f ms\n"
      "main thread CPU per frame: mean %.3f ms, p50 %.3f ms, p95 %.3f ms, worst %.3f ms\n"
      "per frame: fixed calls %.3f ms, physics step and reports %.3f ms, frame calls %.3f ms, "
      "late %.3f ms (%.2f fixed steps); outside the scene's calls (input, scripts, interface, starts, showing) "
      "%.3f ms\n",
      front.timingTitle().c_str(), frames.size(), mean * 1e3, 1.0 / mean, pct(0.5) * 1e3, pct(0.95) * 1e3,
      sorted.back() * 1e3, meanCpu * 1e3, at(sortedCpu, 0.5) * 1e3, at(sortedCpu, 0.95) * 1e3, sortedCpu.back() * 1e3,
      sum.fixedCalls / n * 1e3, sum.systems / n * 1e3, sum.frameCalls / n * 1e3, sum.late / n * 1e3,
      double(sum.fixedSteps) / n, std::max(0.0, mean - scene) * 1e3);
  if (front.draws() && used > 0 && std::size_t(used) < sizeof text)
    std::snprintf(text + used, sizeof text - std::size_t(used),
                  "per frame: render CPU %.3f ms, draw calls %.1f (shadow pass %.1f)\n", cpu / n, calls / n,
                  shadowCalls / n);
  return text;
}

// The headless front end: no events, nothing shown, every frame --dt long.
class HeadlessFront : public FrontEnd {
 public:
  explicit HeadlessFront(const Options& options) : options_(options) {}
  std::uint64_t defaultFrames() const override { return 1; }
  double frameTime(std::uint64_t) override { return options_.dt; }

 private:
  const Options& options_;
};

}  // namespace

bool LoopSceneLink::playing() {
  const double now = scene().time().unscaledTime();
  Object* p = player_.get();
  if ((!p || !p->activeInHierarchy()) && now >= nextPlayerSearch_) {
    p = scene().findWithTag("Player");
    player_ = p;
    nextPlayerSearch_ = now + kPlayerSearchInterval;
  }
  if (!p || !p->activeInHierarchy() || scene().time().timeScale() <= 0.f) return false;
  for (const auto& c : p->components())
    if (!c->enabled()) return false;
  return true;
}

void LoopSceneLink::pressPause() {
  Component* target = pauseTarget_.get();
  if (!target || !target->object().activeInHierarchy()) {
    target = nullptr;
    for (Object* o : scene().allObjects()) {
      if (!o->activeInHierarchy()) continue;
      for (const auto& c : o->components())
        if (!target && c->type().operation("onPauseButtonClick")) target = c.get();
      if (target) break;
    }
    pauseTarget_ = target;
  }
  if (target) target->call("onPauseButtonClick", Value());
}

FrameLoop::FrameLoop(const Options& options, Engine& engine, RunSession* session)
    : options_(options), engine_(engine), run_(++runsMade), session_(session) {
  if (options_.timings) memoryAtStart_ = currentMemoryUse();
  if (options_.touch) engine_.input().setTouchScreen(true);
}

std::optional<ScriptScreen> FrameLoop::scriptScreen() const {
  return player_ ? player_->script().screen : std::nullopt;
}

bool FrameLoop::scripted() const { return player_ != nullptr || (session_ && session_->replaying()); }

FrameLoop::~FrameLoop() = default;

bool FrameLoop::readScript(std::string* problem) {
  if (options_.input.empty()) return true;
  InputScriptParse parse = loadInputScript(options_.input);
  if (!parse.script) {
    std::fprintf(stderr, "vaultline: %s\n", parse.error.c_str());
    if (problem) *problem = parse.error;
    return false;
  }
  scriptName_ = parse.script->fileName;
  player_ = std::make_unique<InputScriptPlayer>(std::move(*parse.script), engine_.input());
  return true;
}

LoopSceneLink& FrameLoop::linkFor(Scene& scene, FrontEnd& front) {
  LoopSceneLink& link = scene.system<LoopSceneLink>();
  if (link.run == run_) return link;
  link.run = run_;
  link.ui = &scene.system<UiSystem>();
  link.ui->setInput(&engine_.input());
  // A script's touches are at window pixels of its screen: headless, the
  // interface is laid out for that screen (the window opens at its size).
  if (const std::optional<ScriptScreen> screen = scriptScreen())
    link.ui->setScreen(float(screen->width), float(screen->height));
  scene.setTiming(options_.timings);
  link.joysticks.clear();
  link.lookPads.clear();
  if (player_) {
    // Every control of the scene, shown or not: a hidden joystick may be shown later.
    for (Object* o : scene.allObjects()) {
      if (auto* stick = o->getComponent<VariableJoystick>()) link.joysticks.emplace_back(stick);
      if (auto* pad = o->getComponent<UiTouchLookPad>()) link.lookPads.emplace_back(pad);
    }
  }
  front.sceneStarted(scene, link);
  return link;
}

int FrameLoop::run(FrontEnd& front) {
  Input& input = engine_.input();
  const InputName pauseName = input.name("Pause");
  const std::uint64_t limit = options_.frames.value_or(front.defaultFrames());
  std::vector<FrameRecord> records;
  int scriptErrors = 0;

  for (std::uint64_t n = 0; limit == 0 || n < limit; ++n) {
    if (engine_.app().quitRequested()) break;
    const Clock::time_point start = Clock::now();
    const double startCpu = threadCpuSeconds();
    double dt = front.frameTime(n);
    if (session_) dt = session_->frameTime(dt);
    // Script frames are the engine's frame numbers: a run's first frame is frame 0.
    const std::uint64_t frame = engine_.time().frameCount();
    input.beginFrame(frame, float(dt));
    // A watched best run plays alone until it stands paused or finished.
    if (session_) {
      Scene* watched = session_->watching() ? engine_.scene() : nullptr;
      front.liveInput(!watched || !linkFor(*watched, front).playing());
    }
    if (!front.pollEvents()) break;
    if (player_)
      for (const ScriptCall& call : player_->apply(frame))
        if (!runCall(engine_, scriptName_, call)) ++scriptErrors;

    Scene* scene = engine_.scene();
    if (scene) {
      LoopSceneLink& link = linkFor(*scene, front);
      if (player_) feedControls(link, *player_);
      if (input.buttonDown(pauseName)) link.pressPause();
      front.beforeInterface(*scene, link);
      link.ui->update();
    }
    if (session_) session_->beforeFrame();
    engine_.frame(dt);
    if (session_) session_->afterFrame();
    front.present(scene != nullptr, limit != 0 && n + 1 == limit);
    if (n == 0) startClockMark("first frame shown");
    // The load, the GL driver's start, the first frame's uploads and the
    // window's warm-up frames (the second to the fourth) leave freed heap
    // behind (a few MiB); the allocator hands it back once they are done.
    if (n == 3) malloc_trim(0);

    if (options_.timings) {
      const Scene* now = engine_.scene();
      records.push_back({std::chrono::duration<double>(Clock::now() - start).count(), threadCpuSeconds() - startCpu,
                         now ? now->lastFrameTimings() : FrameTimings{}, front.drawFigures()});
    }
  }

  if (session_) session_->endRun();
  int exitCode = front.finish();
  if (options_.timings) {
    std::fputs(timingReport(std::move(records), front).c_str(), stdout);
    std::fputs(startClockReport().c_str(), stdout);
    if (const std::optional<MemoryUse> now = currentMemoryUse(); now && memoryAtStart_)
      std::fputs(memoryReport(*now, *memoryAtStart_, currentHeapUse()).c_str(), stdout);
  }
  if (!options_.dump.empty()) {
    std::string error;
    if (!writeDump(engine_, options_.dump, error)) {
      std::fprintf(stderr, "vaultline: %s\n", error.c_str());
      exitCode = 1;
    }
  }
  return scriptErrors ? 1 : exitCode;
}

int runHeadless(const Options& options, Engine& engine, RunSession* session) {
  FrameLoop loop(options, engine, session);
  if (!loop.readScript()) return 2;
  HeadlessFront front(options);
  return loop.run(front);
}

}  // namespace vl
