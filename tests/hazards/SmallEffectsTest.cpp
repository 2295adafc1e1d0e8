// Small effects: the shaking object, the chaser, the trampoline's sound, the
// scrolling image, the rare sound, the self-hiding object, the sound that
// plays through the pause, and the empty component.

#include <gtest/gtest.h>

#include <cmath>

#include "ExpectVec.hpp"
#include "HazardWorld.hpp"
#include "PlayerRig.hpp"
#include "hazards/ObjectShake.hpp"
#include "hazards/PEDestoryTimed.hpp"
#include "hazards/PathFollowPlayer.hpp"
#include "hazards/RandomPlayAudio.hpp"
#include "hazards/ShaderOffset.hpp"
#include "hazards/SoundTrigger.hpp"
#include "hazards/ignoreAudioListenerSource.hpp"
#include "hazards/turnOffOnDelay.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurfaceBox.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/UiImage.hpp"

namespace vl::test {
namespace {

// A source that stays silent until told to play, so isPlaying() is true only if the component
// under test started it. Its "hum" clip differs from the clips those components are given, which
// lets a test see that the clip was swapped.
AudioSource* quietSource(Object& o, double seconds = 5) {
  auto* s = o.addComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = clip("hum", seconds);
  return s;
}

// A rock with a shake component that has run one frame, so it has started before a test calls
// GetShake().
struct Shaker {
  HazardWorld w;
  ObjectShake* shake = nullptr;
  AudioSource* sound = nullptr;

  // With the default decay a shake takes 0.3 / 0.002 = 150 frames, or 3 s, the same as the length
  // of its clip.
  explicit Shaker(float decay = 0.002f) {
    shake = w.add<ObjectShake>("Rock", {2, 1, 0}, [&](ObjectShake& s) {
      sound = quietSource(s.object());
      s.SoundSource = sound;
      s.ShakeSound = clip("shake", 3);
      s.shake_decay = decay;
    });
    w.frames(1);
  }
  float strength() const { return stateOf<float>(*shake, "temp_shake_intensity"); }
};

TEST(ObjectShakeTest, ShakesAroundWhereItWasFor150FramesAndStaysWhereItEnds) {
  Shaker s;
  Object& rock = s.shake->object();
  const Vec3 origin = rock.localPosition();
  s.shake->GetShake();
  EXPECT_TRUE(s.sound->isPlaying());
  EXPECT_EQ(s.sound->clip.path(), "shake");
  EXPECT_NEAR(s.strength(), 0.3f, 1e-7f);
  int frames = 0;
  float widest = 0;
  // The limit of 1000 frames keeps a shake that fails to decay from hanging the test.
  while (s.strength() > 0 && frames < 1000) {
    // Read before the frame, because the frame moves the rock by the strength it starts with and
    // lowers it as well.
    const float strength = s.strength();
    s.w.frames(1);
    ++frames;
    const float off = glm::length(rock.localPosition() - origin);
    // The distance is taken from the original place, so offsets that piled up from frame to frame
    // would soon break this bound.
    EXPECT_LE(off, strength + 1e-6f);
    widest = std::max(widest, off);
  }
  EXPECT_EQ(frames, 150) << "a fixed loss per frame";
  // Keeps the test from passing with a rock that hardly moves, which the upper bound alone would
  // allow.
  EXPECT_GT(widest, 0.1f);
  const Vec3 last = rock.localPosition();
  const Quat turned = rock.localRotation();
  EXPECT_NE(last, origin) << "nothing puts it back";
  s.w.frames(5);
  EXPECT_EQ(rock.localPosition(), last);
  EXPECT_EQ(rock.localRotation(), turned);
}

TEST(ObjectShakeTest, ASecondShakeWhileOneRunsDoesNothing) {
  Shaker s;
  s.shake->GetShake();
  s.w.frames(20);
  const double played = s.sound->playbackTime();
  const float strength = s.strength();
  s.shake->GetShake();
  // Exact equality is right here: no frame runs between the two readings, so a restart would show
  // as a jump from about 0.26 back to 0.3.
  EXPECT_EQ(s.strength(), strength) << "no restart";
  EXPECT_EQ(s.sound->playbackTime(), played) << "no new sound";
}

TEST(ObjectShakeTest, WithoutDecayAShakeNeverEnds) {
  Shaker s(0);
  s.shake->GetShake();
  // 2000 frames are more than thirteen times the length of a shake with the default decay.
  s.w.frames(2000);
  EXPECT_NEAR(s.strength(), 0.3f, 1e-7f);
}

TEST(ObjectShakeTest, TheSameSeedShakesTheSameWay) {
  auto shakeOnce = [] {
    Shaker s;
    s.shake->GetShake();
    // Stops in the middle of the 150 frames, while the rock is still being moved. Each call builds
    // its own world, so both runs begin with a fresh random generator and must agree exactly.
    s.w.frames(37);
    return std::make_pair(s.shake->object().localPosition(), s.shake->object().localRotation());
  };
  EXPECT_EQ(shakeOnce(), shakeOnce());
}

TEST(ObjectShakeTest, WithThePlayersShakeOffItSoundsAndRunsButHoldsStill) {
  // The run after the shake: the same numbers come next whether it moved or not.
  auto shakeOnce = [](bool shakeOn) {
    // This setting is static and outlives the world, so it is put back to true before the lambda
    // returns; otherwise later tests would run with shaking off.
    RenderSettings::shake = shakeOn;
    Shaker s;
    Object& rock = s.shake->object();
    const Vec3 origin = rock.localPosition();
    const Quat turn = rock.localRotation();
    s.shake->GetShake();
    EXPECT_TRUE(s.sound->isPlaying());
    s.w.frames(150);
    EXPECT_LE(s.strength(), 0.f);
    // One check serves both runs: the rock must be exactly where it was when shaking is off, and
    // must have moved or turned when it is on.
    EXPECT_EQ(rock.localPosition() == origin && rock.localRotation() == turn, !shakeOn);
    RenderSettings::shake = true;
    return s.w.engine.random().value();
  };
  EXPECT_EQ(shakeOnce(false), shakeOnce(true));
}

TEST(ObjectShakeTest, WithoutASourceItLogsOnceAndDoesNotShake) {
  HazardWorld w;
  auto* shake = w.add<ObjectShake>("Rock", {0, 0, 0}, [](ObjectShake&) {});
  w.frames(1);
  shake->GetShake();
  w.frames(3);
  // The count covers the start, the GetShake() call and the frames after it, so the message must
  // not be repeated by any of them.
  EXPECT_EQ(w.errors(), 1);
  EXPECT_EQ(w.log().lines().back().text,
            "/Rock ObjectShake.SoundSource: is required: give it a component ({\"object\": \"#id\", \"component\": "
            "\"Type\"}); ObjectShake does nothing");
  expectNear(shake->object().position(), {0, 0, 0}, 0);
}

TEST(PathFollowPlayerTest, RunsAfterThePlayerAndKeepsRunningWhenItHasCaughtUp) {
  HazardWorld w;
  Object* ground = w.point("Ground", {0, -0.5f, 0});
  // The box is 1 unit high and centred at -0.5, so its top lies at y = 0 where the chaser and
  // player stand. It reaches 15 units each way, which includes the player's later place at z = 8.
  ground->addComponent<NavMeshSurfaceBox>()->size = {30, 1, 30};
  Object* player = w.point("Player", {6, 0, 0});
  std::string error;
  auto controller = w.engine.assets().load<AnimatorController>("animations/Chaser.animator.json", error);
  ASSERT_TRUE(controller) << error;
  PathFollowPlayer* chase = w.add<PathFollowPlayer>("Chaser", {-6, 0, 0}, [&](PathFollowPlayer& p) {
    Object& o = p.object();
    // At 4 units a second the 12 units to the player take about 3 s, or 150 frames. The first 50
    // frames cover up to 4 units, and the 250 that follow leave time to speed up and arrive.
    o.addComponent<NavMeshAgent>()->speed = 4;
    Object* model = o.scene().createObject("Model", &o);
    auto* anim = model->addComponent<Animator>();
    anim->controller = controller;
    p.player = player;
    p.anim = anim;
  });
  Object& chaser = chase->object();
  w.frames(50);
  EXPECT_GT(chaser.position().x, -4) << "on its way";
  EXPECT_TRUE(chase->anim->getBool("isRun"));
  w.frames(250);  // caught up
  EXPECT_LT(glm::length(chaser.position() - player->position()), 0.3f);
  EXPECT_TRUE(chase->anim->getBool("isRun")) << "still running in place";
  player->setPosition({6, 0, 8});  // the player moves on: so does the chaser
  // The 8 units take about 2 s, or 100 frames, so 150 leave some room.
  w.frames(150);
  EXPECT_LT(glm::length(chaser.position() - player->position()), 0.3f);
  EXPECT_EQ(w.errors(), 0);
}

TEST(PathFollowPlayerTest, WithoutAnAgentItLogsOnceAndStandsStill) {
  HazardWorld w;
  Object* player = w.point("Player", {6, 0, 0});
  auto* chase = w.add<PathFollowPlayer>("Chaser", {-6, 0, 0}, [&](PathFollowPlayer& p) {
    p.player = player;
    // The player and animator are both given, so the missing agent is the only reason for the
    // error.
    p.anim = p.object().addComponent<Animator>();
  });
  w.frames(5);
  EXPECT_EQ(w.errors(), 1);
  EXPECT_EQ(w.log().lines().back().text,
            "/Chaser PathFollowPlayer: needs a NavMeshAgent component on the same object; PathFollowPlayer does "
            "nothing");
  expectNear(chase->object().position(), {-6, 0, 0}, 0);
}

// A trigger box at the origin and a jumper waiting 5 units above it. The jumper's tag can be
// chosen, to compare the player with other objects.
struct Trampoline {
  HazardWorld w;
  SoundTrigger* trigger = nullptr;
  AudioSource* sound = nullptr;
  Rigidbody* jumper = nullptr;

  explicit Trampoline(const std::string& jumperTag = "Player") {
    trigger = w.add<SoundTrigger>("Trampoline", {0, 0, 0}, [&](SoundTrigger& t) {
      auto* box = t.object().addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {2, 0.5f, 2};
      sound = quietSource(t.object());
      t.SoundSource = sound;
      t.TrampolineSound = clip("trampoline", 2);
    });
    jumper = w.add<Rigidbody>("Jumper", {0, 5, 0}, [&](Rigidbody& b) {
      // Without gravity the jumper stays where it is put, so bounce() alone decides when it
      // touches the trigger.
      b.useGravity = false;
      b.object().setTag(jumperTag);
      b.object().addComponent<BoxCollider>()->size = Vec3(0.5f);
    });
    w.frames(1);
  }
  // Each move needs a frame of its own for physics to notice it. If the jumper were not seen
  // outside again, the next bounce would not count as a new entry.
  void bounce() {
    jumper->object().setPosition({0, 0, 0});
    w.frames(1);
    jumper->object().setPosition({0, 5, 0});
    w.frames(1);
  }
};

TEST(SoundTriggerTest, EachBounceLogsJumpAndRestartsTheSound) {
  Trampoline t;
  t.bounce();
  EXPECT_EQ(t.w.log().count("JUMP"), 1);
  ASSERT_TRUE(t.sound->isPlaying());
  EXPECT_EQ(t.sound->clip.path(), "trampoline");
  t.w.frames(10);
  // More than ten frames have passed since the entry, and the clip lasts 2 s, so the first sound
  // is still playing when the second bounce comes.
  EXPECT_GT(t.sound->playbackTime(), 0.2);
  t.bounce();
  EXPECT_EQ(t.w.log().count("JUMP"), 2);
  // Only the two frames of bounce() can have passed since a restart, at most 0.04 s; a sound that
  // simply went on would be past 0.2 s.
  EXPECT_LT(t.sound->playbackTime(), 0.05) << "started again";
}

TEST(SoundTriggerTest, OthersLandSilently) {
  Trampoline t("Untagged");
  t.bounce();
  EXPECT_EQ(t.w.log().count("JUMP"), 0);
  EXPECT_FALSE(t.sound->isPlaying());
}

TEST(ShaderOffsetTest, ScrollsByRealTimeThroughPauseAndSlowMotion) {
  HazardWorld w;
  auto* scroll = w.add<ShaderOffset>("Background", {0, 0, 0}, [](ShaderOffset& s) {
    s.object().addComponent<UiImage>()->texture = "textures/grid.png";
  });
  UiImage* image = scroll->object().getComponent<UiImage>();
  auto expectOffset = [&](const char* when) {
    // The image scrolls half a texture per unscaled second, and only the fraction is kept. The
    // fixed numbers checked further down would also catch an unscaled clock that stood still.
    const double t = w.time().unscaledTime() * 0.5;
    EXPECT_NEAR(image->mainTextureOffset().y, float(t - std::floor(t)), 1e-5f) << when;
    EXPECT_EQ(image->mainTextureOffset().x, 0) << when;
  };
  w.frames(30);
  expectOffset("running");
  EXPECT_NEAR(image->mainTextureOffset().y, 0.3f, 1e-5f);
  w.time().setTimeScale(0);
  w.frames(30);
  expectOffset("paused");
  // 60 frames make 1.2 s of real time, and half of that is 0.6, although the game clock stood
  // still for the second half.
  EXPECT_NEAR(image->mainTextureOffset().y, 0.6f, 1e-5f);
  w.time().setTimeScale(0.05f);
  w.frames(70);  // past a whole texture: only the fraction shows
  expectOffset("slow motion");
  // 130 frames make 2.6 s, which gives 1.3 textures, so 0.3 remains after the whole one is
  // dropped.
  EXPECT_NEAR(image->mainTextureOffset().y, 0.3f, 1e-5f);
}

TEST(ShaderOffsetTest, WithoutAnImageItLogsOnce) {
  HazardWorld w;
  w.add<ShaderOffset>("Background", {0, 0, 0}, [](ShaderOffset&) {});
  w.frames(5);
  EXPECT_EQ(w.errors(), 1);
  EXPECT_EQ(w.log().lines().back().text,
            "/Background ShaderOffset: needs an Image component on the same object; ShaderOffset does nothing");
}

TEST(RandomPlayAudioTest, PlaysOnlyWhenTheDrawIsFiftyOrOne) {
  HazardWorld w;
  AudioSource* sound = nullptr;
  auto* rare = w.add<RandomPlayAudio>("Bird", {0, 0, 0}, [&](RandomPlayAudio& r) {
    sound = quietSource(r.object());
    r.audio = sound;
  });
  Object& bird = rare->object();
  int plays = 0, shown = 0;
  // Each activation makes a new draw. No frames are run, so the draw and the decision to play must
  // both happen during the activation itself.
  for (int i = 0; i < 1500; ++i) {
    if (i > 0) bird.setActive(true);  // the first draw came with the scene's start
    ++shown;
    const int drawn = stateOf<int>(*rare, "i");
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, 100);
    EXPECT_EQ(sound->isPlaying(), drawn == 50 || drawn == 1) << "draw " << drawn;
    plays += sound->isPlaying() ? 1 : 0;
    // Hiding the bird also stops its sound, so isPlaying() in the next round tells only about that
    // round's draw.
    bird.setActive(false);
  }
  // Two values out of 100 over 1500 draws give about 30 plays; the limits of 10 and 60 leave wide
  // room for chance.
  EXPECT_GT(plays, 10) << "about 2 in 100 of " << shown;
  EXPECT_LT(plays, 60);
}

TEST(TurnOffOnDelayTest, HidesItsObjectTwoSecondsOfGameTimeAfterItStartsOnce) {
  HazardWorld w;
  auto* off = w.add<turnOffOnDelay>("Sign", {0, 0, 0}, [](turnOffOnDelay&) {});
  Object& sign = off->object();
  w.frames(95);  // 1.9 s
  EXPECT_TRUE(sign.activeSelf());
  // 101 frames in all, or 2.02 s, just past the delay.
  w.frames(6);
  EXPECT_FALSE(sign.activeSelf());
  sign.setActive(true);
  // Three times the delay, so a second countdown begun by showing the sign again would have hidden
  // it.
  w.frames(300);
  EXPECT_TRUE(sign.activeSelf()) << "only when it first starts";

  HazardWorld slow;
  auto* later = slow.add<turnOffOnDelay>("Sign", {0, 0, 0}, [](turnOffOnDelay&) {});
  slow.time().setTimeScale(0.5f);
  slow.frames(195);  // 3.9 s of real time, 1.95 s of game time
  EXPECT_TRUE(later->object().activeSelf());
  // 205 frames at half speed are 2.05 s of game time.
  slow.frames(10);
  EXPECT_FALSE(later->object().activeSelf());
}

TEST(IgnoreAudioListenerSourceTest, ItsSourcePlaysOnThroughThePause) {
  HazardWorld w;
  AudioSource* marked = nullptr;
  w.add<ignoreAudioListenerSource>("PauseMusic", {0, 0, 0},
                                   [&](ignoreAudioListenerSource& c) { marked = quietSource(c.object(), 30); });
  Object* other = w.point("Other", {0, 0, 0});
  AudioSource* held = quietSource(*other, 30);
  w.frames(1);
  EXPECT_TRUE(marked->ignoreListenerPause);
  marked->play();
  held->play();
  AudioListener::paused = true;
  w.frames(50);
  // The pause flag is static, so it is cleared before the checks and does not carry over into
  // other tests.
  AudioListener::paused = false;
  // The 50 frames are 1 s, and the tolerance of 0.03 s allows for one frame more or less. Both
  // clips last 30 s, so neither can end during the pause.
  EXPECT_NEAR(marked->playbackTime(), 1.0, 0.03);
  EXPECT_NEAR(held->playbackTime(), 0, 0.03);

  HazardWorld bare;
  bare.add<ignoreAudioListenerSource>("Alone", {0, 0, 0}, [](ignoreAudioListenerSource&) {});
  bare.frames(1);
  EXPECT_EQ(bare.errors(), 1);
  EXPECT_EQ(bare.log().lines().back().text,
            "/Alone ignoreAudioListenerSource: needs an AudioSource component on the same object; "
            "ignoreAudioListenerSource does nothing");
}

TEST(PEDestoryTimedTest, IsOnNoFrameListAndChangesNothing) {
  HazardWorld w;
  const std::size_t before = w.scene->updateListSize();
  auto* empty = w.add<PEDestoryTimed>("Effect", {1, 2, 3}, [](PEDestoryTimed&) {});
  w.frames(10);
  // The size was taken before the component was added, so an unchanged value means that it gets no
  // per-frame call.
  EXPECT_EQ(w.scene->updateListSize(), before);
  expectNear(empty->object().position(), {1, 2, 3}, 0);
  EXPECT_TRUE(empty->object().activeSelf());
}

}  // namespace
}  // namespace vl::test
