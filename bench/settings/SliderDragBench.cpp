// A volume slider of the test level's pause menu dragged at 60 steps a
// second: each step sets the mixer's level and saves the store on the disk,
// on the main thread. Goal: the 99th percentile of a step near 0.2 ms, so a
// drag never shows a hitch.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameWorld.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Slider.hpp"

namespace {

// On the disk the build lives on, so a save costs what it costs a player.
std::filesystem::path scratchDir() {
  std::string pattern = (std::filesystem::current_path() / "slider-bench-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// Ten one-second drags with a pause after each, in which the store's
// background checkpoint runs as it does in the game.
void BM_VolumeSliderDragAt60Hz(benchmark::State& state) {
  const std::filesystem::path dir = scratchDir();
  if (dir.empty()) {
    state.SkipWithError("cannot make a scratch folder in the current folder");
    return;
  }
  std::vector<double> micros;
  {
    vl::EngineDef def = vl::test::GameWorld::def();
    def.memoryPrefs = false;
    def.dataDir = dir;
    vl::Engine engine(def);
    if (!engine.scenes().loadNow("lvl001test1")) {
      state.SkipWithError("lvl001test1 does not load");
      return;
    }
    vl::Object* o = engine.scene()->findPath("/PauseMenu/SoundsSettings/SettingsSoundsCanvas/VolumeMusic");
    vl::Slider* slider = o ? o->getComponent<vl::Slider>() : nullptr;
    if (!slider) {
      state.SkipWithError("no music slider in the pause menu");
      return;
    }
    for (auto _ : state) {
      for (int drag = 0; drag < 10; ++drag) {
        for (int step = 0; step < 60; ++step) {
          const float value = float(drag % 2 ? 60 - step : step) / 60.f;
          const auto start = std::chrono::steady_clock::now();
          slider->setValue(value);
          const auto end = std::chrono::steady_clock::now();
          micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
          std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
    }
  }
  std::filesystem::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double p) {
    return micros[std::min(micros.size() - 1, std::size_t(p * double(micros.size() - 1) + 0.5))];
  };
  state.counters["steps"] = double(micros.size());
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["worst_us"] = micros.back();
}

BENCHMARK(BM_VolumeSliderDragAt60Hz)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
