#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.hpp"

namespace vl {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value, bool overwrite = true) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, overwrite ? 1 : 0);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::shared_ptr<const AudioClip> tone(double seconds, int channels = 1, int rate = 8000) {
  const int frames = int(seconds * rate);
  std::vector<float> samples(std::size_t(frames) * std::size_t(channels));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples[std::size_t(f * channels + c)] = 0.3f * std::sin(float(f) * 0.2f * float(c + 1));
  return AudioClip::fromSamples("tone", channels, rate, std::move(samples));
}

TEST(AudioDevice, SilentModesOpenNothingAndSayItOnce) {
  struct Case {
    bool headless;
    const char* noAudio;
    const char* reason;
  };
  const Case cases[] = {{true, nullptr, "headless run"}, {false, "1", "VL_NO_AUDIO is set"}};
  for (const Case& c : cases) {
    std::optional<ScopedEnv> env;
    if (c.noAudio) env.emplace("VL_NO_AUDIO", c.noAudio);
    Log log;
    log.setEcho(false);
    AudioDevice device({.headless = c.headless, .log = &log});
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.voiceCapacity(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, std::string("audio: no sound output (") + c.reason + "); the game runs silently");

    AudioSourceState source({.clip = tone(0.1)});
    source.play();
    const AudioSourceState* sources[] = {&source};
    device.update(sources, false);
    EXPECT_EQ(device.stats().rendered, 0);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

// Under the null driver OpenAL mixes into nothing; the device must still run
// every path of its update: starting, syncing, holding, dropping and freeing.
TEST(AudioDevice, NullDriverRendersPlayingVoicesWithoutTrouble) {
  ScopedEnv driver("ALSOFT_DRIVERS", "null", false);
  Log log;
  log.setEcho(false);
  std::optional<AudioDevice> device(AudioDeviceDef{.log = &log, .voices = 4});
  ASSERT_EQ(log.lines().size(), 1u);
  if (!device->isOpen()) GTEST_SKIP() << log.lines()[0].text;
  EXPECT_EQ(device->voiceCapacity(), 4);

  auto mono = tone(0.25);
  auto quad = tone(0.5, 4);  // folded to mono on upload
  std::vector<AudioSourceState> sources;
  sources.reserve(4);
  sources.push_back(AudioSourceState({.clip = mono, .loop = true}));
  sources.push_back(AudioSourceState({.clip = quad, .pitch = 1.5f}));
  sources.push_back(AudioSourceState({.clip = AudioClip::withLength("stand-in", 1.0)}));  // nothing to hear
  sources.push_back(AudioSourceState({.ignoreListenerPause = true}));
  for (AudioSourceState& s : sources) s.play();
  sources[0].playOneShot(quad);
  sources[3].playOneShot(mono);
  sources[3].playOneShot(mono, 0.5f);  // five audible voices for four OpenAL sources

  auto frame = [&](int count, bool paused) {
    std::vector<const AudioSourceState*> list;
    for (const AudioSourceState& s : sources) list.push_back(&s);
    list.push_back(nullptr);
    for (int i = 0; i < count; ++i) {
      for (AudioSourceState& s : sources) s.advance(1.0 / 60, 1.0 / 60, paused);
      device->update(list, paused);
    }
  };
  frame(1, false);
  EXPECT_EQ(device->stats().rendered, 4);
  EXPECT_EQ(device->stats().unheard, 1);
  EXPECT_EQ(device->stats().buffers, 2);

  frame(10, true);
  sources[0].setPitch(0.f);
  frame(10, false);
  sources[0].setPitch(1.f);
  sources[1].play();  // a restart is a new voice on a freed source
  frame(60, false);   // one-shots and the non-looping voices run out
  EXPECT_EQ(device->stats().rendered, 1);
  EXPECT_EQ(device->stats().unheard, 0);

  sources.clear();  // sources gone mid-play: their voices fall silent
  mono.reset();
  quad.reset();
  frame(1, false);
  EXPECT_EQ(device->stats().rendered, 0);
  EXPECT_EQ(device->stats().buffers, 0);  // clips nobody holds are freed

  device.reset();
  EXPECT_EQ(log.lines().size(), 1u) << log.lines().back().text;
}

// A long clip is decoded on a thread of its own: the frames go on, and its
// voice starts on the first frame after the samples are in.
TEST(AudioDevice, LongClipsStartOnceDecodedWithoutHoldingTheFrames) {
  ScopedEnv driver("ALSOFT_DRIVERS", "null", false);
  Log log;
  log.setEcho(false);
  AudioDevice device(AudioDeviceDef{.log = &log, .voices = 4});
  if (!device.isOpen()) GTEST_SKIP() << log.lines()[0].text;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vl-audio-device-" + std::to_string(::getpid()) + "-long.ogg");
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr);
  std::vector<float> data(8000 * 5, 0.25f);
  sf_writef_float(sf, data.data(), sf_count_t(data.size()));
  sf_close(sf);
  AudioClipLoad music = loadAudioClip(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(music) << music.error;
  ASSERT_FALSE(music.clip->samplesReady());

  AudioSourceState source({.clip = music.clip, .loop = true});
  source.play();
  const AudioSourceState* list[] = {&source};
  device.update(list, false);
  EXPECT_EQ(device.stats().rendered, 0) << "not heard while it decodes";
  (void)music.clip->samples();  // waits for the device's decode
  source.advance(1.0 / 60, 1.0 / 60, false);
  device.update(list, false);
  EXPECT_EQ(device.stats().rendered, 1);
  EXPECT_EQ(device.stats().buffers, 1);
  EXPECT_EQ(log.lines().size(), 1u) << log.lines().back().text;
}

}  // namespace
}  // namespace vl
