// Loading the test level and every level of the season. Goals: a level loads (files read and checked,
// templates expanded, assets loaded, objects built and started) in under
// 20 ms; while it loads in the background behind the test menu's closing
// animation, no frame of the main thread takes over 4 ms.
//
// Both start cold: the asset cache is emptied first, so the files, sounds and
// meshes are read again each time. The music tracks are decoded only when one
// plays (by the audio device, on a thread of its own), so a headless load
// reads their headers alone. Run with --benchmark_repetitions=5 for medians
// on a busy machine.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CpuClock.hpp"
#include "GameWorld.hpp"
#include "SeasonLevels.hpp"
#include "levelflow/SceneTransition.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

using vl::bench::median;
using vl::bench::threadCpuMs;

// loadNow: parse, assets, build, then the level's first frame (its starts,
// and the navigation mesh its chasers ask for on it: read from the baked
// file, or built when that is missing or out of date).
void BM_LevelLoad(benchmark::State& state, const std::string& level) {
  vl::test::GameWorld w;
  for (auto _ : state) {
    w.engine.assets().clearCache();
    const bool ok = w.load(level);
    w.frames(1);
    if (!ok) {
      state.SkipWithError((level + " does not load").c_str());
      return;
    }
  }
  state.SetLabel("cold: files, templates and assets read each time");
}
void BM_TestLevelLoad(benchmark::State& state) { BM_LevelLoad(state, "lvl001test1"); }
BENCHMARK(BM_TestLevelLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each level of the season in the scene list, the same way.
[[maybe_unused]] const bool seasonRegistered = [] {
  for (const std::string& level : vl::test::seasonLevels())
    benchmark::RegisterBenchmark(("BM_SeasonLevelLoad/" + level).c_str(), BM_LevelLoad, level)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  return true;
}();

// The window's way: frames of 1/60 s go on while the worker loads; the switch
// completes once the 0.5 s closing clip has ended. Per switch it takes the
// slowest frame while the load ran or waited (main-thread CPU time, which a
// busy machine's other work does not inflate, and wall time) and the frame
// that put the level in and the level's first frame; the counters are the medians over the switches, and
// the worst loading frame of all.
void BM_FramesWhileTheLevelLoads(benchmark::State& state) {
  vl::test::GameWorld w;
  w.dt = 1.0 / 60;
  w.engine.scenes().setWaitForReleasedLoads(false);
  std::vector<double> slowestCpu, slowestWall, replacing, firstFrame;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vl::SceneTransition::shouldPlayOpeningAnimation = false;
    if (!w.load("TestMenu")) {
      state.SkipWithError("TestMenu does not load");
      return;
    }
    w.frames(2);
    w.engine.assets().clearCache();
    state.ResumeTiming();
    vl::Component* caller = vl::SceneTransition::instance.get();
    vl::SceneTransition::SwitchToScene("lvl001test1", *caller);
    double cpuMax = 0, wallMax = 0, replacedIn = 0;
    // Unpaced frames: a fast machine runs many of them before the load is in.
    for (int f = 0; f < 1'000'000 && w.scene->name() == "TestMenu"; ++f) {
      const auto t0 = Clock::now();
      const double c0 = threadCpuMs();
      w.frames(1);
      const double cpu = threadCpuMs() - c0, wall = msSince(t0);
      if (w.scene->name() == "TestMenu") {
        cpuMax = std::max(cpuMax, cpu);
        wallMax = std::max(wallMax, wall);
      } else {
        replacedIn = cpu;
      }
      ++frames;
    }
    if (w.scene->name() != "lvl001test1") {
      state.SkipWithError("the switch to lvl001test1 did not complete");
      return;
    }
    const double c0 = threadCpuMs();
    w.frames(1);  // the level's first frame: its starts
    firstFrame.push_back(threadCpuMs() - c0);
    slowestCpu.push_back(cpuMax);
    slowestWall.push_back(wallMax);
    replacing.push_back(replacedIn);
  }
  state.counters["slowest_loading_frame_cpu_ms"] = median(slowestCpu);
  state.counters["slowest_loading_frame_wall_ms"] = median(slowestWall);
  state.counters["worst_loading_frame_cpu_ms"] = *std::max_element(slowestCpu.begin(), slowestCpu.end());
  state.counters["replacing_frame_cpu_ms"] = median(replacing);
  state.counters["first_level_frame_cpu_ms"] = median(firstFrame);
  state.counters["frames_per_switch"] = frames / double(slowestCpu.size());
}
BENCHMARK(BM_FramesWhileTheLevelLoads)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
