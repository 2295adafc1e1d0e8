/*
 * Checks how sound files become clips: their reported properties, immediate or deferred decoding,
 * error messages, and the library that shares loaded clips. Most tests write a known square wave
 * with libsndfile into a folder of their own, load it back and compare. Because the wave's level
 * at a given frame is known, sample values can be checked as well as lengths. The last test loads
 * the game's own sounds and music through the library.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("vl-audio-clip-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes `frames` frames of a 0.5 amplitude square wave with libsndfile.
  fs::path write(const std::string& name, int format, int channels, int rate, int frames) {
    const fs::path file = dir_ / name;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
    // recorded here and the path is returned early.
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (!sf) return file;
    std::vector<float> data(std::size_t(frames) * std::size_t(channels));
    // Samples are interleaved; dividing by the channel count gives the frame, so all channels
    // carry the same level. The period is 40 frames: frames 0 to 19 are at 0.5 and 20 to 39 at
    // -0.5.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = (i / std::size_t(channels)) % 40 < 20 ? 0.5f : -0.5f;
    // Takes a count of frames, not of single samples, so the channel count must not be multiplied
    // in.
    sf_writef_float(sf, data.data(), frames);
    sf_close(sf);
    return file;
  }

  fs::path dir_;
};

TEST_F(AudioClipFiles, LengthIsFramesOverRate) {
  struct Case {
    const char* name;
    int format;
    int channels;
    int rate;
    int frames;
  };
  // The lengths come to 0.5, 1.5 and 0.5 s, for instance 33075 / 22050 = 1.5. The stereo row would
  // give 3 s if samples were counted instead of frames.
  const Case cases[] = {
      {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000},
      {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050, 33075},
      {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 11025},
  };
  for (const Case& c : cases) {
    AudioClipLoad load = loadAudioClip(write(c.name, c.format, c.channels, c.rate, c.frames));
    ASSERT_TRUE(load) << load.error;
    const AudioClip& clip = *load.clip;
    EXPECT_EQ(clip.name(), fs::path(c.name).stem().string());
    EXPECT_EQ(clip.channels(), c.channels) << c.name;
    EXPECT_EQ(clip.sampleRate(), c.rate) << c.name;
    EXPECT_EQ(clip.frames(), c.frames) << c.name;
    EXPECT_DOUBLE_EQ(clip.length(), double(c.frames) / c.rate) << c.name;
    EXPECT_TRUE(clip.hasSamples());
  }
  // Lossless formats give back what was written, as floats.
  AudioClipLoad wav = loadAudioClip(dir_ / "mono.wav");
  ASSERT_TRUE(wav);
  // In a mono file the sample index is the frame index, so 0 falls in the high half of the wave
  // and 25 in the low half.
  EXPECT_FLOAT_EQ(wav.clip->samples()[0], 0.5f);
  EXPECT_FLOAT_EQ(wav.clip->samples()[25], -0.5f);
}

TEST_F(AudioClipFiles, LongCompressedClipsAreDecodedOnFirstUseFromAnyThread) {
  const int frames = 6 * 8000;  // longer than kDecodeOnDemandSeconds
  AudioClipLoad wav = loadAudioClip(write("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, frames));
  ASSERT_TRUE(wav) << wav.error;
  EXPECT_TRUE(wav.clip->samplesReady()) << "uncompressed files are read at once";

  AudioClipLoad ogg = loadAudioClip(write("long.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, frames));
  ASSERT_TRUE(ogg) << ogg.error;
  const AudioClip& clip = *ogg.clip;
  // Loading has not decoded the samples, yet length and frame count are already available and
  // hasSamples is true. It tells that samples can be had, while samplesReady tells that they are
  // in memory.
  EXPECT_FALSE(clip.samplesReady());
  EXPECT_TRUE(clip.hasSamples());
  EXPECT_EQ(clip.frames(), frames);
  EXPECT_DOUBLE_EQ(clip.length(), 6.0);

  // Each thread writes its own element and the join comes before both are read, so the test itself
  // has no data race. Equal addresses show that both callers received the same vector.
  const std::vector<float>* seen[2] = {};
  std::thread other([&] { seen[0] = &clip.samples(); });
  seen[1] = &clip.samples();
  other.join();
  EXPECT_EQ(seen[0], seen[1]) << "decoded once";
  EXPECT_TRUE(clip.samplesReady());
  ASSERT_EQ(clip.samples().size(), std::size_t(frames));
  // Vorbis is lossy, so the level is only compared within 0.1.
  EXPECT_NEAR(clip.samples()[5], 0.5f, 0.1f);
  EXPECT_NEAR(clip.samples()[25], -0.5f, 0.1f);
}

TEST_F(AudioClipFiles, UnreadableFileGivesAMessageNamingIt) {
  const fs::path garbage = dir_ / "garbage.ogg";
  std::ofstream(garbage) << "this is not a sound file";
  const fs::path folder = dir_ / "folder.wav";
  fs::create_directories(folder);
  // Covers a path that does not exist, a file with unusable content and a directory with a sound
  // file's extension. Each error must quote the full path.
  for (const fs::path& file : {dir_ / "missing.wav", garbage, folder}) {
    AudioClipLoad load = loadAudioClip(file);
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("\"" + file.string() + "\""), std::string::npos) << load.error;
  }
}

TEST_F(AudioClipFiles, LibraryLoadsEachClipOnceAndRefusesPathsOutsideItsRoot) {
  AudioClipLibrary library({.root = dir_});
  AudioClipLoad missing = library.load("later.wav");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("later.wav"), std::string::npos);

  write("later.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
  AudioClipLoad first = library.load("later.wav");  // a failure is not remembered
  ASSERT_TRUE(first) << first.error;
  // The second load must return the very same clip object, and the earlier failed attempt must not
  // count towards the size.
  EXPECT_EQ(library.load("later.wav").clip, first.clip);
  EXPECT_EQ(library.size(), 1u);

  // The second name begins inside the root but climbs out of it, so looking only at how a name
  // starts would not be enough.
  for (const char* name : {"../later.wav", "sub/../../later.wav", "/etc/passwd", ""}) {
    AudioClipLoad refused = library.load(name);
    EXPECT_FALSE(refused) << name;
    EXPECT_NE(refused.error.find("sound clip name"), std::string::npos) << refused.error;
  }
}

TEST(AudioClip, LengthOnlyClipHasNoSamples) {
  // The length is given directly here, so it is 1.5 s although there are no frames to derive it
  // from.
  auto clip = AudioClip::withLength("stand-in", 1.5);
  EXPECT_DOUBLE_EQ(clip->length(), 1.5);
  EXPECT_FALSE(clip->hasSamples());
  EXPECT_EQ(clip->frames(), 0);
  // Identity does not depend on content: two clips of equal length still get different ids.
  EXPECT_NE(clip->id(), AudioClip::withLength("other", 1.5)->id());
}

// Every clip the levels and menus use is generated by tools/make-sounds.sh.
TEST(AudioClip, GeneratedGameClipsLoadWithTheirLengths) {
  struct Case {
    std::string name;
    double minLength;
    double maxLength;
  };
  // The limits are loose on purpose of the check: they catch an empty, cut-off or overlong sound
  // while leaving room for regenerated ones to vary. The first loop yields names such as
  // sounds/walk_1.wav.
  std::vector<Case> cases;
  for (const char* family : {"walk", "crouch", "run", "jump"})
    for (int i = 1; i <= 5; ++i)
      cases.push_back({std::string("sounds/") + family + "_" + std::to_string(i) + ".wav", 0.05, 0.6});
  for (int i = 1; i <= 3; ++i) cases.push_back({"sounds/air_jump_" + std::to_string(i) + ".wav", 0.1, 0.8});
  for (const char* name : {"landing.wav", "ui_click.wav", "ui_click_echo.wav", "ui_click_next.wav",
                           "ui_click_select.wav", "trampoline.wav"})
    cases.push_back({std::string("sounds/") + name, 0.02, 1.0});
  for (const char* name : {"ui_click_epicSelect.ogg", "slowmo_start.ogg", "slowmo_end.ogg", "shake.ogg", "death.ogg",
                           "checkpoint.ogg", "level_complete.ogg"})
    cases.push_back({std::string("sounds/") + name, 0.3, 4.0});
  cases.push_back({"music/intro_open.ogg", 4.5, 5.5});
  cases.push_back({"music/intro_loop.ogg", 7.5, 8.5});
  for (int i = 1; i <= 3; ++i) cases.push_back({"music/soundtrack_" + std::to_string(i) + ".ogg", 30.0, 60.0});

  AudioClipLibrary library({.root = VL_TEST_ASSETS});
  for (const Case& c : cases) {
    AudioClipLoad load = library.load(c.name);
    // Stops at the first clip that fails, since the checks below dereference it.
    ASSERT_TRUE(load) << load.error;
    EXPECT_GE(load.clip->length(), c.minLength) << c.name;
    EXPECT_LE(load.clip->length(), c.maxLength) << c.name;
    // Each listed clip has to be mono, music included.
    EXPECT_EQ(load.clip->channels(), 1) << c.name;
  }
}

}  // namespace
}  // namespace vl
