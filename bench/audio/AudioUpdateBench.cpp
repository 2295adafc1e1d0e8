// One frame of audio work with 64 playing sources: every source advances its
// state model, then the device renders them. Run headless (no device), and
// with OpenAL Soft on its null driver, which does the full OpenAL sync.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioDevice.hpp"

namespace vl {
namespace {

constexpr int kSources = 64;
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const AudioClip> toneClip(double seconds) {
  const int rate = 22050;
  std::vector<float> samples(std::size_t(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.05f);
  return AudioClip::fromSamples("tone", 1, rate, std::move(samples));
}

struct Scene {
  std::shared_ptr<AudioMixer> mixer;
  std::vector<AudioSourceState> sources;
  std::vector<const AudioSourceState*> list;

  Scene() {
    mixer = AudioMixer::parse(R"({"name": "Bench", "root": {"name": "Master", "children": [{"name": "Sounds"}]},
      "parameters": [{"name": "SoundsPitch", "group": "Sounds", "drives": "pitch"}]})",
                              "bench")
                .mixer;
    auto clip = toneClip(1.0);
    sources.reserve(kSources);
    for (int i = 0; i < kSources; ++i) {
      sources.push_back(AudioSourceState({.clip = clip,
                                          .volume = 0.5f,
                                          .pitch = 1.f + 0.01f * float(i),
                                          .loop = true,
                                          .output = AudioMixerGroup::find(mixer, "Sounds")}));
      sources.back().play();
      list.push_back(&sources.back());
    }
  }
};

// OpenAL on its null driver: it mixes in its own thread and plays nowhere.
struct NullDevice {
  Log log;
  AudioDevice device;
  NullDevice() : device(makeDef(log)) {}
  static AudioDeviceDef makeDef(Log& log) {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    log.setEcho(false);
    return {.log = &log, .voices = kSources};
  }
};

void frame(Scene& scene, AudioDevice* device, bool paused) {
  for (AudioSourceState& s : scene.sources) s.advance(kFrame, kFrame, paused);
  if (device) device->update(scene.list, paused);
}

// State model only, as in headless runs.
void BM_AudioFrameHeadless(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) frame(scene, nullptr, false);
  state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioFrameHeadless);

// State model and OpenAL sync of 64 steady looping voices; the mixer pitch
// changes every frame so gain and pitch are pushed to OpenAL each time.
void BM_AudioFrameNullDevice(benchmark::State& state) {
  NullDevice null;
  AudioDevice& device = null.device;
  if (!device.isOpen()) {
    state.SkipWithError("OpenAL did not open its null device");
    return;
  }
  Scene scene;
  int n = 0;
  for (auto _ : state) {
    scene.mixer->setFloat("SoundsPitch", (n++ & 1) ? 0.7f : 1.f);
    frame(scene, &device, false);
  }
  state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioFrameNullDevice);

// As above, with 8 of the 64 sources restarted every frame (new voices take
// OpenAL sources, old ones give theirs back).
void BM_AudioFrameNullDeviceRestarts(benchmark::State& state) {
  NullDevice null;
  AudioDevice& device = null.device;
  if (!device.isOpen()) {
    state.SkipWithError("OpenAL did not open its null device");
    return;
  }
  Scene scene;
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) scene.sources[next++ % scene.sources.size()].play();
    frame(scene, &device, false);
  }
  state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioFrameNullDeviceRestarts);

}  // namespace
}  // namespace vl
