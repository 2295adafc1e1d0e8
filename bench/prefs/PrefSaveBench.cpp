// A settings slider saves on every movement: what does one save cost the
// main thread, and how bad is the worst one while checkpoints run beside it?

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace {

constexpr int kSavesPerDrag = 600;

// On the disk the build lives on (not a memory file system), so flushes cost
// what they cost on a player's machine.
std::filesystem::path scratchDir() {
  std::string pattern = (std::filesystem::current_path() / "prefs-bench-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

double percentile(std::vector<double>& sorted, double p) {
  return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

// range(0): milliseconds between slider steps (0 = back to back).
// range(1): steps per drag, each drag followed by a pause in which the
// background checkpoint runs (0 = one endless drag).
void BM_SliderDragSaves(benchmark::State& state) {
  const auto pause = std::chrono::milliseconds(state.range(0));
  const int stepsPerDrag = int(state.range(1));
  constexpr auto kBetweenDrags = std::chrono::milliseconds(250);
  const std::filesystem::path dir = scratchDir();
  if (dir.empty()) {
    state.SkipWithError("cannot make a scratch folder in the current folder");
    return;
  }
  std::vector<double> micros;
  std::int64_t failed = 0;
  std::int64_t checkpoints = 0;
  {
    vl::Log log;
    log.setEcho(false);
    vl::PrefStore store({.dir = dir}, log);
    for (int i = 0; i < 30; ++i) store.setFloat("key" + std::to_string(i), float(i));
    store.save();
    float value = 0.0f;
    for (auto _ : state) {
      for (int i = 0; i < kSavesPerDrag; ++i) {
        value = float(i) / kSavesPerDrag;
        const auto start = std::chrono::steady_clock::now();
        store.setFloat("SliderVolumeMaster", value);
        if (!store.save()) ++failed;
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (pause.count()) std::this_thread::sleep_for(pause);
        if (stepsPerDrag && (i + 1) % stepsPerDrag == 0) std::this_thread::sleep_for(kBetweenDrags);
      }
    }
    checkpoints = store.checkpointsDone();
  }
  std::filesystem::remove_all(dir);

  std::sort(micros.begin(), micros.end());
  state.counters["saves"] = double(micros.size());
  state.counters["p50_us"] = percentile(micros, 0.50);
  state.counters["p99_us"] = percentile(micros, 0.99);
  state.counters["worst_us"] = micros.back();
  state.counters["failed"] = double(failed);
  state.counters["checkpoints"] = double(checkpoints);
}

BENCHMARK(BM_SliderDragSaves)->Args({0, 0})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderDragSaves)->Args({2, 0})->Iterations(3)->Unit(benchmark::kMillisecond);
// Ten one-second drags at 60 frames a second with a pause after each: about
// twelve seconds, and the checkpoints run in the pauses as in the game.
BENCHMARK(BM_SliderDragSaves)->Args({16, 60})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
