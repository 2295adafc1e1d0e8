// Level music, the intro's opening and loop, and the interface sounds.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "levelflow/ButtonReact.hpp"
#include "levelflow/IntroCutscene.hpp"
#include "levelflow/LevelMusicController.hpp"
#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vl::test {
namespace {

// The name also becomes the asset's path, which is what the tests compare to tell clips apart. The
// cast is needed because Asset<AudioClip> takes a pointer to a non-const clip.
Asset<AudioClip> clip(const std::string& name, double seconds) {
  return Asset<AudioClip>(std::const_pointer_cast<AudioClip>(AudioClip::withLength(name, seconds)), name);
}

// One object carrying an AudioSource and the component under test. build() runs the setup callback
// before endBuild, so the fields are filled in before the component starts.
struct MusicScene {
  GameWorld w;
  AudioSource* source = nullptr;

  template <class C>
  C* build(const std::function<void(C&, AudioSource&)>& setup, std::uint64_t seed = 1) {
    // Reseeded before anything is built, so a random draw made during start depends on the seed
    // alone.
    w.engine.random().reseed(seed);
    Scene& s = *w.scene;
    s.beginBuild();
    Object* o = s.createObject("Music");
    source = o->addComponent<AudioSource>();
    C* c = o->addComponent<C>();
    setup(*c, *source);
    s.endBuild({o});
    return c;
  }
};

TEST(MusicTest, LevelMusicPicksEachTrackAboutAThirdOfTheTime) {
  int picked[3] = {0, 0, 0};
  constexpr int kStarts = 3000;
  for (int seed = 0; seed < kStarts; ++seed) {
    MusicScene m;
    auto* music = m.build<LevelMusicController>(
        [](LevelMusicController& c, AudioSource& s) {
          // With playOnAwake off, the source can only be playing because the controller started
          // it.
          s.playOnAwake = false;
          c.soundtrack = {clip("a", 60), clip("b", 60), clip("c", 60)};
          c.audio = &s;
        },
        std::uint64_t(seed));
    m.w.frames(1);
    const int i = music->type().field("i")->get(*music).as<int>();
    // Asserted rather than expected: the value indexes soundtrack below, and an index outside 0 to
    // 2 would read past the vector.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 3);
    EXPECT_EQ(m.source->clip, music->soundtrack[std::size_t(i)]);
    EXPECT_TRUE(m.source->isPlaying());
    ++picked[i];
  }
  // 1000 picks are expected for each track, give or take 150. The seeds are the fixed numbers 0 to
  // 2999, so the counts do not vary from run to run.
  for (int n : picked) EXPECT_NEAR(n, kStarts / 3, kStarts / 20) << "picked " << n << " of " << kStarts;
}

TEST(MusicTest, ASourceThatPlaysByItselfOrNoTracksIsLeftAlone) {
  MusicScene own;
  // playOnAwake keeps its default here, so the source starts its own clip and the controller must
  // not replace it.
  own.build<LevelMusicController>([](LevelMusicController& c, AudioSource& s) {
    s.clip = clip("scene's own", 60);
    c.soundtrack = {clip("a", 60), clip("b", 60)};
    c.audio = &s;
  });
  own.w.frames(1);
  EXPECT_EQ(own.source->clip.path(), "scene's own");
  EXPECT_TRUE(own.source->isPlaying());

  // An empty soundtrack leaves nothing to choose from; the controller must get through its start
  // without indexing the list.
  MusicScene none;
  none.build<LevelMusicController>([](LevelMusicController& c, AudioSource& s) {
    s.playOnAwake = false;
    c.audio = &s;
  });
  none.w.frames(1);
  EXPECT_FALSE(none.source->isPlaying());
}

TEST(MusicTest, TheIntroLoopStartsTheFrameAfterTheOpeningEndsAndRepeats) {
  MusicScene m;
  m.build<IntroCutscene>([](IntroCutscene& c, AudioSource& s) {
    c.intro_open = clip("open", 5);
    c.intro_loop = clip("loop", 2);
    s.clip = c.intro_open;  // the scene's source starts the opening when shown
    c.audioSource = &s;
  });
  int endedAt = -1, loopAt = -1;
  // Stops as soon as the loop clip is on the source. If that never happens, 400 frames end the
  // search and loopAt stays -1, which fails below.
  for (int frame = 1; frame <= 400 && loopAt < 0; ++frame) {
    m.w.frames(1);
    if (m.source->clip.path() == "loop")
      loopAt = frame;
    else if (!m.source->isPlaying() && endedAt < 0)
      endedAt = frame;
    // Frame 200 is 4 s in, still within the 5 s opening, when the source must not be looping yet.
    if (frame == 200) {
      EXPECT_FALSE(m.source->loop);
    }
  }
  EXPECT_EQ(endedAt, 250);  // 5 s of 0.02 s frames
  // The frame of silence is part of the expected timing: the opening is seen ended at frame 250
  // and the loop clip appears at 251.
  EXPECT_EQ(loopAt, endedAt + 1);
  EXPECT_TRUE(m.source->loop);
  // 500 frames are 10 s, five lengths of the 2 s loop clip, so a source that is still playing must
  // have repeated it.
  m.w.frames(500);
  EXPECT_TRUE(m.source->isPlaying());
  EXPECT_EQ(m.source->clip.path(), "loop");
}

TEST(MusicTest, InterfaceSoundsOverlapAndLeaveTheSourcesClip) {
  MusicScene m;
  auto* react = m.build<ButtonReact>([](ButtonReact& b, AudioSource& s) {
    s.playOnAwake = false;
    s.clip = clip("own", 10);
    b.audioSource = &s;
    b.ui_click = clip("click", 0.3);
    b.ui_click_echo = clip("echo", 0.3);
    b.ui_click_next = clip("next", 0.3);
    b.ui_click_select = clip("select", 0.3);
    b.ui_click_epicSelect = clip("epic", 0.3);
  });
  m.w.frames(1);
  // The five sounds start one frame apart, so the first is only 0.1 s old after the last frame.
  // None has reached its 0.3 s, and all five are still counted.
  for (const char* op :
       {"PlayUI_click", "PlayUI_click_echo", "PlayUI_click_next", "PlayUI_click_select", "PlayUI_click_epicSelect"}) {
    ASSERT_TRUE(react->call(op, Value())) << op;
    m.w.frames(1);
  }
  EXPECT_EQ(m.source->state().oneShots().size(), 5u);
  EXPECT_EQ(m.source->clip.path(), "own");
  // Two clicks at once both sound for their whole 0.3 s.
  react->PlayUI_click();
  react->PlayUI_click();
  // 0.28 s after the two clicks. The newest of the earlier five sounds is now 0.02 + 0.28 = 0.3 s
  // old and gone, which leaves exactly the two clicks.
  m.w.frames(14);
  EXPECT_EQ(m.source->state().oneShots().size(), 2u);
  // At 0.32 s both clicks are past their length and must have been dropped from the list.
  m.w.frames(2);
  EXPECT_TRUE(m.source->state().oneShots().empty());
}

}  // namespace
}  // namespace vl::test
