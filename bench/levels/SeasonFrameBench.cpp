// One frame of every level of the season at its busiest: the level's finish
// script is played headless at 0.02 s a frame, as its replay test plays it,
// and the figure is the main thread's CPU time of a frame (the script's
// input, the interface, the level's frame and physics calls, one physics
// step, the triggers, the late work) over the second of the run in which the
// most objects move (hazards swinging, beasts running, junk falling, the
// player). Goal: under 0.25 ms for the heaviest level, on one core.
//
// Each iteration plays the whole run again from the level's start; the
// frames before the busiest second are not counted. The counters are the
// median frame of that second over every run, where it starts and how many
// objects move in it; the time is the mean. Thread CPU time, which a busy
// machine's other work does not inflate. A level joins once it is in the
// scene list and has its assets/input/<Level>-finish.input.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "CpuClock.hpp"
#include "FrameLoop.hpp"
#include "GameWorld.hpp"
#include "Options.hpp"
#include "SeasonLevels.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

constexpr double kDt = 0.02;
constexpr int kWindow = 50;  // frames: one second of the run
constexpr int kFramesAfterFinish = 25;

using bench::median;
using bench::threadCpuMs;

// Times each frame of the run (from before its input to after the engine's
// frame) and, outside the timing, counts the objects that moved in it.
class Timing : public FrontEnd {
 public:
  explicit Timing(Engine& engine) : engine_(engine) {}
  std::uint64_t defaultFrames() const override { return 0; }
  double frameTime(std::uint64_t) override { return kDt; }
  bool pollEvents() override {
    if (finishedAt_ >= 0 && int(cpuMs.size()) >= finishedAt_ + kFramesAfterFinish) return false;
    start_ = threadCpuMs();
    return true;
  }
  void present(bool, bool) override {
    cpuMs.push_back(threadCpuMs() - start_);
    Scene& s = *engine_.scene();
    int moved = 0;
    for (Object* o : s.allObjects()) {
      if (!o->activeInHierarchy()) continue;
      const Vec3 p = o->position();
      auto [at, added] = last_.try_emplace(o, p);
      if (!added && glm::length(p - at->second) > 1e-4f) ++moved;
      at->second = p;
    }
    movedObjects.push_back(moved);
    Object* finish = s.findPath("/LevelFlow/Finish");
    if (finishedAt_ < 0 && finish && finish->getComponent<EndLevelTrigger>()->isLevelEnd)
      finishedAt_ = int(cpuMs.size());
  }
  bool finished() const { return finishedAt_ >= 0; }

  std::vector<double> cpuMs;
  std::vector<int> movedObjects;

 private:
  Engine& engine_;
  std::unordered_map<const Object*, Vec3> last_;
  double start_ = 0;
  int finishedAt_ = -1;
};

void BM_SeasonLevelFrame(benchmark::State& state, const std::string& level) {
  const fs::path script = fs::path(VL_TEST_ASSETS) / "input" / (level + "-finish.input");
  if (!fs::exists(script)) {
    state.SkipWithError(("no " + script.string()).c_str());
    return;
  }
  std::vector<double> busiest;
  int start = 0, moving = 0;
  for (auto _ : state) {
    GameMode_modeStatic::gameMode = "time";
    GameWorld w;
    if (!w.load(level)) {
      state.SkipWithError((level + " does not load").c_str());
      return;
    }
    Options o;
    o.headless = true;
    o.scene = level;
    o.frames = 20000;
    o.dt = kDt;
    o.input = script;
    o.assets = VL_TEST_ASSETS;
    FrameLoop loop(o, w.engine);
    Timing timing(w.engine);
    if (!loop.readScript() || loop.run(timing) != 0 || !timing.finished()) {
      state.SkipWithError((level + "'s finish script does not finish it").c_str());
      return;
    }
    // The second with the most movement, past the first frames (the level's starts).
    const std::vector<int>& moved = timing.movedObjects;
    int sum = 0, best = -1;
    for (int f = 1; f < int(moved.size()); ++f) {
      sum += moved[std::size_t(f)] - (f > kWindow ? moved[std::size_t(f - kWindow)] : 0);
      if (f >= kWindow && sum > best) best = sum, start = f - kWindow + 1;
    }
    moving = best / kWindow;
    state.counters["frames"] = double(moved.size());
    double total = 0;
    for (int f = start; f < start + kWindow; ++f) {
      busiest.push_back(timing.cpuMs[std::size_t(f)]);
      total += timing.cpuMs[std::size_t(f)];
    }
    state.SetIterationTime(total / kWindow / 1e3);
  }
  GameMode_modeStatic::gameMode.clear();
  state.counters["median_frame_ms"] = median(busiest);
  state.counters["busiest_second_at_s"] = start * kDt;
  state.counters["moving_objects"] = moving;
}

[[maybe_unused]] const bool registered = [] {
  for (const std::string& level : seasonLevels())
    benchmark::RegisterBenchmark(("BM_SeasonLevelFrame/" + level).c_str(), BM_SeasonLevelFrame, level)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace vl::test
