/*
 * Steps the playback state by hand, without a scene or a sound device, using clips that are given
 * just a name and a length. A test starts voices with play, playOneShot or onShown, moves them
 * with advance, and then reads positions and isPlaying. The main voice and the one-shots run side
 * by side on unscaled time, and the source counts as playing until both are done. Frames last 1/64
 * s wherever exact sums matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioSourceState.hpp"

namespace vl {
namespace {

constexpr double kDt = 1.0 / 64.0;  // exact in binary, so sums land on the expected times

std::shared_ptr<const AudioClip> clipOf(double seconds, std::string name = "clip") {
  return AudioClip::withLength(std::move(name), seconds);
}

// Advances in frames of kDt for `seconds` of real time.
void run(AudioSourceState& s, double seconds, bool listenerPaused = false) {
  // Stopping 1e-9 early keeps a rounded sum from buying an extra frame; 0.25 s is 16 frames.
  for (double t = 0.0; t < seconds - 1e-9; t += kDt) s.advance(kDt, kDt, listenerPaused);
}

// Real seconds until the source stops playing, in frames of kDt.
double playTime(AudioSourceState& s, double limit = 100.0) {
  // The frame in which playback ends is counted whole, so a result is a multiple of 1/64 s. A
  // source that does not end gives the limit.
  double t = 0.0;
  while (s.isPlaying() && t < limit) {
    s.advance(kDt, kDt, false);
    t += kDt;
  }
  return t;
}

// No group sets a volume or pitch, so the groups start neutral and a test sees just the values it
// sets.
std::shared_ptr<AudioMixer> testMixer() {
  AudioMixerLoad load = AudioMixer::parse(R"({
    "name": "Mixer",
    "root": {"name": "Master", "children": [{"name": "Music"}, {"name": "Sounds"}]},
    "parameters": [
      {"name": "SoundsPitch", "group": "Sounds", "drives": "pitch"},
      {"name": "SoundsVolume", "group": "Sounds", "drives": "volume"}
    ]})",
                                          "test mixer");
  EXPECT_TRUE(load) << load.error;
  return load.mixer;
}

TEST(AudioSourceState, PlaysForItsLengthOverTheEffectivePitch) {
  struct Case {
    double length;
    float pitch;
    float groupPitch;
    double expected;
  };
  // The expected time is the length divided by both pitches: 2.0 / 0.8 = 2.5 s, and 1.0 / (2 ×
  // 0.5) = 1 s, where the two cancel out.
  const Case cases[] = {
      {1.0, 1.f, 1.f, 1.0},  {1.0, 2.f, 1.f, 0.5},  {1.0, 0.5f, 1.f, 2.0},
      {2.0, 0.8f, 1.f, 2.5}, {1.0, 1.f, 0.5f, 2.0}, {1.0, 2.f, 0.5f, 1.0},
  };
  auto mixer = testMixer();
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->setFloat("SoundsPitch", c.groupPitch));
    AudioSourceState s({.clip = clipOf(c.length), .pitch = c.pitch, .output = AudioMixerGroup::find(mixer, "Sounds")});
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(playTime(s), c.expected, 1e-9)
        << "length " << c.length << " pitch " << c.pitch << " group pitch " << c.groupPitch;
    // A voice that has ended reads as time 0, not as the clip's length.
    EXPECT_EQ(s.time(), 0.0);
  }
}

TEST(AudioSourceState, EndsOnTheFrameThatReachesTheEndDespiteRounding) {
  AudioSourceState s({.clip = clipOf(1.0)});
  s.play();
  int frames = 0;
  while (s.isPlaying() && frames < 100) {
    // 1/60 has no exact binary form, so sixty steps may add up to slightly less than 1.0. An end
    // check without any tolerance could then need a 61st frame.
    s.advance(1.0 / 60.0, 1.0 / 60.0, false);
    ++frames;
  }
  EXPECT_EQ(frames, 60);
}

TEST(AudioSourceState, PitchChangedWhilePlayingAppliesFromThatFrame) {
  AudioSourceState s({.clip = clipOf(1.0)});
  s.play();
  run(s, 0.25);
  EXPECT_DOUBLE_EQ(s.time(), 0.25);
  s.setPitch(3.f);
  EXPECT_NEAR(playTime(s), 0.25, 1e-9);  // the remaining 0.75 s of clip at 3×
}

TEST(AudioSourceState, PitchZeroHoldsAndNegativePitchCountsAsZero) {
  for (float pitch : {0.f, -1.f}) {
    AudioSourceState s({.clip = clipOf(0.5), .pitch = pitch});
    s.play();
    run(s, 2.0);
    // Pitch 0 is not a stop: 2 s pass over a clip of 0.5 s, yet the voice stays at its start and
    // still counts as playing.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
  }
}

TEST(AudioSourceState, OneShotsOverlapAndLeaveTheClipAlone) {
  auto music = clipOf(2.0, "music");
  auto click = clipOf(0.5, "click");
  AudioSourceState s({.clip = music});
  s.play();
  s.playOneShot(click);
  run(s, 0.25);
  s.playOneShot(click, 0.5f);

  EXPECT_EQ(s.clip(), music);
  ASSERT_EQ(s.oneShots().size(), 2u);
  EXPECT_DOUBLE_EQ(s.oneShots()[0].position, 0.25);  // the second one did not cut the first
  EXPECT_DOUBLE_EQ(s.oneShots()[1].position, 0.0);
  EXPECT_FLOAT_EQ(s.oneShots()[1].volumeScale, 0.5f);

  // The first one-shot goes from 0.25 to 0.5 and ends. The second started 0.25 s later, so it
  // needs the next run as well.
  run(s, 0.25);
  ASSERT_EQ(s.oneShots().size(), 1u);  // the first ran its full 0.5 s
  run(s, 0.25);
  EXPECT_TRUE(s.oneShots().empty());
  EXPECT_DOUBLE_EQ(s.time(), 0.75);
  EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSourceState, IsPlayingCoversOneShotsOfASourceWithoutClip) {
  AudioSourceState s;
  s.play();  // no clip: nothing
  EXPECT_FALSE(s.isPlaying());
  // A null clip adds no voice, so the source stays silent.
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  s.playOneShot(clipOf(0.5));
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.mainVoice(), nullptr);
  EXPECT_NEAR(playTime(s), 0.5, 1e-9);
}

TEST(AudioSourceState, StopStopsTheMainVoiceAndEveryOneShot) {
  AudioSourceState s({.clip = clipOf(3.0), .loop = true});
  s.play();
  s.playOneShot(clipOf(1.0));
  s.playOneShot(clipOf(1.0));
  run(s, 0.5);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.oneShots().empty());
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_NE(s.clip(), nullptr);  // the clip stays for the next play()
}

TEST(AudioSourceState, PlayRestartsTheMainVoiceAsANewVoice) {
  AudioSourceState s({.clip = clipOf(1.0)});
  s.play();
  s.playOneShot(clipOf(1.0));
  run(s, 0.5);
  // The id is copied out before play() replaces the voice behind this pointer. The new id is what
  // tells a restart apart from the same voice jumping back to 0.
  const std::uint64_t first = s.mainVoice()->id;
  s.play();
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_NE(s.mainVoice()->id, first);
  ASSERT_EQ(s.oneShots().size(), 1u);
  EXPECT_DOUBLE_EQ(s.oneShots()[0].position, 0.5);
}

TEST(AudioSourceState, ChangingTheClipStopsTheMainVoiceOnly) {
  auto a = clipOf(2.0, "a");
  AudioSourceState s({.clip = a});
  s.play();
  s.playOneShot(clipOf(1.0));
  run(s, 0.5);

  s.setClip(a);  // the same clip: nothing changes
  EXPECT_DOUBLE_EQ(s.time(), 0.5);

  s.setClip(clipOf(2.0, "b"));
  // A different clip drops the main voice but does not start by itself; play() has to follow, as
  // in the intro test below.
  EXPECT_EQ(s.mainVoice(), nullptr);
  EXPECT_EQ(s.oneShots().size(), 1u);
  s.setClip(nullptr);
  s.play();
  EXPECT_EQ(s.mainVoice(), nullptr);
}

TEST(AudioSourceState, LoopingMainVoiceNeverEnds) {
  AudioSourceState s({.clip = clipOf(1.0), .loop = true});
  s.play();
  s.playOneShot(clipOf(0.5));  // one-shots never loop
  run(s, 10.25);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(s.oneShots().empty());
  // Ten full passes of the 1 s clip wrap around and leave 0.25 s, so 0.75 s remain once looping is
  // switched off.
  EXPECT_NEAR(s.time(), 0.25, 1e-9);

  s.setLoop(false);  // the current pass runs to its end
  EXPECT_NEAR(playTime(s), 0.75, 1e-9);
}

TEST(AudioSourceState, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
  AudioSourceState normal({.clip = clipOf(1.0)});
  AudioSourceState ignoring({.clip = clipOf(1.0), .ignoreListenerPause = true});
  normal.play();
  ignoring.play();
  normal.playOneShot(clipOf(0.5));
  run(normal, 0.25);
  run(ignoring, 0.25);

  run(normal, 5.0, true);
  run(ignoring, 0.5, true);
  EXPECT_TRUE(normal.isPlaying());
  EXPECT_DOUBLE_EQ(normal.time(), 0.25);
  EXPECT_DOUBLE_EQ(normal.oneShots()[0].position, 0.25);
  // 0.25 s before the pause plus 0.5 s during it.
  EXPECT_DOUBLE_EQ(ignoring.time(), 0.75);

  EXPECT_NEAR(playTime(normal), 0.75, 1e-9);  // resumes where it was held
}

TEST(AudioSourceState, StartedDuringThePauseWaitsForItsEnd) {
  AudioSourceState s({.clip = clipOf(1.0)});
  // Time spent paused before play() must not count towards the voice, which later needs its full
  // second.
  run(s, 0.5, true);
  s.play();
  run(s, 3.0, true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_NEAR(playTime(s), 1.0, 1e-9);
}

TEST(AudioSourceState, PlaybackCountsUnscaledTimeOnly) {
  struct Case {
    double scaledDt;
    double unscaledDt;
    double expectedTime;
  };
  // Time scale 0 (game pause), 0.05 (slow motion), 1 and a scaled step with no real time.
  const Case cases[] = {{0.0, 0.5, 0.5}, {0.025, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.0, 0.0}};
  for (const Case& c : cases) {
    AudioSourceState s({.clip = clipOf(2.0)});
    s.play();
    // The second argument alone moves the voice: 0.025 scaled with 0.5 unscaled gives 0.5.
    s.advance(c.scaledDt, c.unscaledDt, false);
    EXPECT_DOUBLE_EQ(s.time(), c.expectedTime) << "scaled " << c.scaledDt << " unscaled " << c.unscaledDt;
  }
}

TEST(AudioSourceState, ShownPlaysOnlyWhenSetToAndHiddenStops) {
  for (bool playOnAwake : {true, false}) {
    AudioSourceState s({.clip = clipOf(1.0), .playOnAwake = playOnAwake});
    s.onShown();
    EXPECT_EQ(s.isPlaying(), playOnAwake);
    // Starting a one-shot in both rounds gives onHidden something to stop even when playOnAwake is
    // false.
    s.playOneShot(clipOf(1.0));
    s.onHidden();
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST(AudioSourceState, GainIsVolumeTimesGroupGain) {
  auto mixer = testMixer();
  ASSERT_TRUE(mixer->setFloat("SoundsVolume", -20.f));
  AudioSourceState s({.volume = 0.5f, .output = AudioMixerGroup::find(mixer, "Sounds")});
  // 0.5 × 10^(-20/20) = 0.05. Music stands at 0 dB, so after the switch the plain 0.5 is left.
  EXPECT_NEAR(s.effectiveGain(), 0.05f, 1e-6f);
  s.setOutput(AudioMixerGroup::find(mixer, "Music"));
  EXPECT_NEAR(s.effectiveGain(), 0.5f, 1e-6f);
  // A source's volume is capped at 1; unlike a mixer group it cannot boost.
  s.setVolume(3.f);
  EXPECT_EQ(s.volume(), 1.f);
}

// The intro: a source shown with playOnAwake plays the opening clip; every
// frame, once it is not playing, the loop clip starts with looping on.
TEST(AudioSourceState, IntroOpeningHandsOverToTheLoopOnTheNextFrame) {
  auto open = clipOf(5.0, "intro_open");
  auto loop = clipOf(8.0, "intro_loop");
  AudioSourceState s({.clip = open, .playOnAwake = true});
  s.onShown();

  double t = 0.0;
  double loopStarted = -1.0;
  for (int frame = 0; frame < 64 * 30; ++frame) {
    // The check comes before advance. The opening's 5 s end in the 320th advance, so the next pass
    // sees silence at t = 320/64 = 5.0.
    if (!s.isPlaying()) {
      ASSERT_LT(loopStarted, 0.0) << "the loop clip must start once";
      s.setClip(loop);
      s.play();
      s.setLoop(true);
      loopStarted = t;
    }
    s.advance(kDt, kDt, false);
    t += kDt;
  }
  EXPECT_DOUBLE_EQ(loopStarted, 5.0);
  EXPECT_EQ(s.clip(), loop);
  // 25 s are left for the loop clip of 8 s: three full passes and 1 s.
  EXPECT_NEAR(s.time(), std::fmod(30.0 - 5.0, 8.0), 1e-9);
}

}  // namespace
}  // namespace vl
