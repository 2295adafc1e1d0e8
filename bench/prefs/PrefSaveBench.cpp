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
void BM_SliderDragSaves(benchmark::State& state) {
  const auto pause = std::chrono::milliseconds(state.range(0));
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

BENCHMARK(BM_SliderDragSaves)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderDragSaves)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
// One drag at 60 frames a second: about ten seconds.
BENCHMARK(BM_SliderDragSaves)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
