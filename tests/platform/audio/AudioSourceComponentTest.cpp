/*
 * Plays clips from the test assets through AudioSource components in a running scene and measures
 * playback by counting frames of 1/60 s. Each test makes its own World, which builds a source as a
 * scene load would, then steps the scene and watches isPlaying. The listener pause is the
 * exception to this separation: it is a static flag shared by all worlds, so a test that sets it
 * has to clear it again.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioComponents.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl {
namespace {

// The scene's context is made from time, log and assets, so they are declared before it: they are
// built first and destroyed last.
struct World {
  Time time;
  Log log;
  Assets assets{VL_TEST_ASSETS};
  Scene scene{SceneContext{time, log, assets, nullptr}, "Audio"};
  World() {
    log.setEcho(false);
    registerAudioComponents();
    registerAudioAssets(assets);
  }
  Asset<AudioClip> clip(const std::string& path) {
    std::string error;
    auto c = assets.load<AudioClip>(path, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  // A shown source made the way a scene file makes one: fields first, then waking.
  AudioSource* source(Asset<AudioClip> c, bool playOnAwake) {
    scene.beginBuild();
    Object* o = scene.createObject("Music");
    auto* s = o->addComponent<AudioSource>();
    s->clip = c;
    s->playOnAwake = playOnAwake;
    scene.endBuild({o});
    return s;
  }
  // The limit ends the loop for a source that loops or is held; the result is then the limit
  // itself.
  int framesUntilSilent(AudioSource* s, int limit = 100000) {
    int n = 0;
    while (s->isPlaying() && n < limit) {
      scene.runFrame(1.0 / 60);
      ++n;
    }
    return n;
  }
};

TEST(AudioSourceComponent, PlaysForItsClipsLengthOverItsPitchInRealTime) {
  World w;
  Asset<AudioClip> c = w.clip("music/intro_open.ogg");
  // The frame counts below rest on this length: 5 s × 60 = 300 frames, and half of that at pitch
  // 2.
  ASSERT_NEAR(c->length(), 5.0, 0.05);
  AudioSource* s = w.source(c, true);
  EXPECT_TRUE(s->isPlaying());
  // Game time scale does not touch playback; 5 s are about 300 frames.
  w.time.setTimeScale(0.05f);
  EXPECT_NEAR(w.framesUntilSilent(s), 300, 3);

  s->pitch = 2;
  s->play();
  EXPECT_NEAR(w.framesUntilSilent(s), 150, 3);
}

TEST(AudioSourceComponent, ListenerPauseHoldsAllButTheSourcesThatIgnoreIt) {
  World w;
  Asset<AudioClip> c = w.clip("sounds/ui_click.wav");
  AudioSource* held = w.source(c, true);
  AudioSource* free = w.source(c, true);
  free->ignoreListenerPause = true;
  AudioListener::paused = true;
  for (int i = 0; i < 600; ++i) w.scene.runFrame(1.0 / 60);
  // EXPECT matters here: an ASSERT would return on failure, skip the reset below and leave the
  // listener paused for later tests.
  EXPECT_TRUE(held->isPlaying());
  EXPECT_FALSE(free->isPlaying());
  AudioListener::paused = false;
  EXPECT_GT(w.framesUntilSilent(held), 0);
}

TEST(AudioSourceComponent, HidingStopsAndShowingPlaysOnAwakeOneShotsOverlap) {
  World w;
  AudioSource* s = w.source(w.clip("music/intro_loop.ogg"), true);
  // Hiding stops playback rather than pausing it. It plays again once shown because playOnAwake is
  // set.
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->object().setActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  s->playOneShot(w.clip("sounds/jump_1.wav"));
  s->playOneShot(w.clip("sounds/jump_2.wav"));
  EXPECT_EQ(s->state().oneShots().size(), 2u);
  EXPECT_EQ(s->clip.path(), "music/intro_loop.ogg");  // one-shots leave the clip alone
}

TEST(AudioSourceComponent, MixerGroupPitchAndAMissingGroup) {
  World w;
  std::string error;
  Asset<AudioMixer> mixer = w.assets.load<AudioMixer>("audio/Mixer.json", error);
  ASSERT_TRUE(mixer) << error;
  AudioSource* s = w.source(w.clip("music/intro_open.ogg"), false);
  s->mixer = mixer;
  s->mixerGroup = "Sounds";
  ASSERT_TRUE(mixer->setFloat("SoundsPitch", 0.5f));
  s->play();
  // The source's pitch of 1 times the group's 0.5 stretches 5 s of clip to 10 s, or 600 frames.
  EXPECT_NEAR(w.framesUntilSilent(s), 600, 4);
  mixer->setFloat("SoundsPitch", 1.f);

  s->mixerGroup = "Nowhere";
  s->play();
  // "/Music" is the path of the object that source() creates, not the mixer group of the same
  // name.
  EXPECT_TRUE(w.log.contains("/Music AudioSource.mixerGroup: the mixer has no group \"Nowhere\""));
}

}  // namespace
}  // namespace vl
