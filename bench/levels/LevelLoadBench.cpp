// Loading the test level. Goals: the level loads (files read and checked,
// templates expanded, assets loaded, objects built and started) in under
// 20 ms; while it loads in the background behind the test menu's closing
// animation, no frame of the main thread takes over 4 ms.
//
// Both start cold: the asset cache is emptied first, so the files, sounds and
// meshes are read again each time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "GameWorld.hpp"
#include "levelflow/SceneTransition.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// loadNow: parse, assets, build, then the level's first frame (its starts).
void BM_TestLevelLoad(benchmark::State& state) {
  vl::test::GameWorld w;
  for (auto _ : state) {
    w.engine.assets().clearCache();
    const bool ok = w.load("lvl001test1");
    w.frames(1);
    if (!ok) {
      state.SkipWithError("lvl001test1 does not load");
      return;
    }
  }
  state.SetLabel("cold: files, templates and assets read each time");
}
BENCHMARK(BM_TestLevelLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The window's way: frames of 1/60 s go on while the worker loads; the switch
// completes once the 0.5 s closing clip has ended. Reports the slowest frame
// while the load ran or waited, and the frame that put the level in.
void BM_FramesWhileTheLevelLoads(benchmark::State& state) {
  vl::test::GameWorld w;
  w.dt = 1.0 / 60;
  w.engine.scenes().setWaitForReleasedLoads(false);
  double slowest = 0, replacing = 0, frames = 0, switches = 0;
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
    for (int f = 0; f < 600 && w.scene->name() == "TestMenu"; ++f) {
      const auto t0 = Clock::now();
      w.frames(1);
      const double ms = msSince(t0);
      if (w.scene->name() == "TestMenu")
        slowest = std::max(slowest, ms);
      else
        replacing = std::max(replacing, ms);
      ++frames;
    }
    ++switches;
  }
  state.counters["slowest_loading_frame_ms"] = slowest;
  state.counters["replacing_frame_ms"] = replacing;
  state.counters["frames_per_switch"] = frames / std::max(1.0, switches);
}
BENCHMARK(BM_FramesWhileTheLevelLoads)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
