// Slow-motion zones: entering and leaving, pausing and resuming inside, dying
// inside and coming back, the stop volume, hiding the zone and leaving the
// scene, a zone without its camera effect, and the bare whole-scene variant.
// Each case checks the time scale, the fixed step, the player's gravity, the
// mixer's "SoundsPitch" (and a source routed through it) and the shown objects.

#include <gtest/gtest.h>

#include "HazardTestSupport.hpp"
#include "RespawnRig.hpp"
#include "hazards/SlowMotionTime.hpp"
#include "hazards/TriggerStopSlowMo.hpp"
#include "hazards/screenSlowMo.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/ScreenTintEffect.hpp"

namespace vl::test {
namespace {

// The zone is a 4-unit cube around this point, so it covers z from -2 to 2.
constexpr Vec3 kZone{-20, 1.2f, 0};
// The stop volume is 1 unit deep and covers z from 1 to 2, wholly inside the zone. Moving either
// centre or size can make the player touch both volumes at kZone, or leave the zone at kStop.
constexpr Vec3 kStop{-20, 1.2f, 1.5f};
constexpr Vec3 kOutside{20, 1.2f, 0};

// Counts the fixed steps.
class StepCounter : public Component {
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

Object* volume(Scene& s, const std::string& name, Vec3 at, Vec3 size) {
  Object* o = s.createObject(name);
  o->setPosition(at);
  auto* box = o->addComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return o;
}

// A respawn rig with a complete slow-motion zone: pause menu, mixer, camera effect, on and off
// objects and a stop volume. The raw pointers refer to things in the rig's scene, so they are good
// only while that scene lives.
struct SlowZone {
  std::unique_ptr<RespawnRig> rig;
  SlowMotionTime* zone = nullptr;
  Object *effect = nullptr, *on = nullptr, *off = nullptr, *pauseCanvas = nullptr, *joystick = nullptr;
  PauseController* pause = nullptr;
  AudioSource* hiss = nullptr;
  StepCounter* counter = nullptr;
  Asset<AudioMixer> mixer;

  // Without the effect, the effect object is still created but the zone's reference to it stays
  // unset, which leaves that reference as the only thing missing.
  explicit SlowZone(bool withEffect = true) {
    // The type registry is shared by the whole process while a SlowZone is built in nearly every
    // test, so the static initialiser registers StepCounter on the first construction only.
    static const bool registered = [] {
      TypeRegistry::instance().add<StepCounter>("StepCounter");
      return true;
    }();
    (void)registered;
    // The callback runs while the rig is still being constructed. The rig member is empty until
    // make_unique returns, so code in here must go through the parameter r.
    rig = std::make_unique<RespawnRig>([&](RespawnRig& r) {
      Scene& s = *r.scene;
      std::string error;
      mixer = r.engine->assets().load<AudioMixer>("audio/Mixer.json", error);
      EXPECT_TRUE(mixer) << error;
      // Gives the parameter a known start of 1, the value expectNormal() compares with.
      mixer->setFloat("SoundsPitch", 1.f);
      Object* menu = s.createObject("PauseMenu");
      pause = menu->addComponent<PauseController>();
      pauseCanvas = s.createObject("PauseCanvas", menu);
      joystick = s.createObject("Joystick", menu);
      pause->PauseCanvas = pauseCanvas;
      pause->Joystick = joystick;
      r.controller->pauseController = pause;
      // The counter sits on the menu itself and not on the canvas or joystick, which are shown and
      // hidden during the tests.
      counter = menu->addComponent<StepCounter>();

      Object* z = volume(s, "Zone", kZone, {4, 4, 4});
      zone = z->addComponent<SlowMotionTime>();
      effect = s.createObject("SlowMotionEffect", r.camera);
      effect->addComponent<ScreenTintEffect>();
      on = s.createObject("SlowOn");
      off = s.createObject("SlowOff");
      Object* sound = s.createObject("Hiss");
      hiss = sound->addComponent<AudioSource>();
      hiss->mixer = mixer;
      hiss->mixerGroup = "Sounds";
      zone->mixer = mixer;
      if (withEffect) zone->CameraSlowMotionEffect = effect;
      zone->PlayerController = r.controller;
      zone->sfx_slowmo_on = on;
      zone->sfx_slowmo_off = off;
      zone->gamePause = pause;
      zone->playerHealth = r.health;
      Object* stop = volume(s, "StopVolume", kStop, {4, 4, 1});
      stop->addComponent<TriggerStopSlowMo>()->slowMo = zone;
    });
  }

  Time& time() { return rig->engine->time(); }
  float pitch() const { return *mixer->getFloat("SoundsPitch"); }

  // Time scale and fixed step shrink together: 0.02 s times 0.05 is 0.001 s, which keeps the
  // number of physics steps per real second unchanged.
  void expectSlow(const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(time().timeScale(), 0.05f);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime(), 0.001f);
    EXPECT_FLOAT_EQ(rig->controller->Gravity, 0.3f);
    EXPECT_FLOAT_EQ(pitch(), 0.7f);
    EXPECT_FLOAT_EQ(hiss->state().effectivePitch(), 0.7f);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
  }
  // The state after slow motion has ended, not that of a fresh zone: gravity is 0.8 instead of the
  // initial 1, and the off object is shown, whereas at the start both objects are hidden. Pass a
  // time scale of 0 for a paused game.
  void expectNormal(const std::string& when, float timeScale = 1) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(time().timeScale(), timeScale);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(rig->controller->Gravity, 0.8f);
    EXPECT_FLOAT_EQ(pitch(), 1.f);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
  }
  // The state is looked up by field name, so renaming the field in SlowMotionTime means changing
  // the string here as well.
  bool playerSlow() const { return stateOf<bool>(*zone, "playerSlow"); }
  bool isOnce() const { return stateOf<bool>(*zone, "isOnce"); }
};

TEST(SlowMotionTimeTest, EnteringSlowsTimeGravityAndPitchAndLeavingRestoresThem) {
  SlowZone z;
  RespawnRig& r = *z.rig;
  EXPECT_FALSE(z.effect->activeSelf() || z.on->activeSelf() || z.off->activeSelf()) << "all hidden at start";
  EXPECT_FLOAT_EQ(r.controller->Gravity, 1.f);

  r.teleport(kZone);
  r.frames(1);
  z.expectSlow("inside");
  EXPECT_TRUE(z.playerSlow());
  // A real second: a twentieth of game time, still 50 physics steps.
  const double clock = z.time().time();
  const int steps = z.counter->steps;
  r.frames(50);
  EXPECT_NEAR(z.time().time() - clock, 0.05, 1e-6);
  // With the fixed step left at 0.02 s, the 0.05 s of game time would hold only two or three
  // steps, and physics would visibly stutter.
  EXPECT_EQ(z.counter->steps - steps, 50);

  r.teleport(kOutside);
  r.frames(1);
  z.expectNormal("left: gravity 0.8, not the controller's 1 of before");
  EXPECT_FALSE(z.playerSlow());
  EXPECT_EQ(errorLines(r.log()), std::vector<std::string>{});
}

TEST(SlowMotionTimeTest, PausingInsideGivesThePauseScreenNormalPitchAndResumingIsSlowAgain) {
  SlowZone z;
  RespawnRig& r = *z.rig;
  r.teleport(kZone);
  r.frames(1);
  z.pause->onPauseButtonClick();
  r.frames(1);
  z.expectNormal("paused", 0);
  EXPECT_TRUE(z.pauseCanvas->activeSelf());
  // The pause restores everything else to normal, but playerSlow stays true: the player is still
  // in the zone, and resuming is expected to slow time again without a new entry.
  EXPECT_TRUE(z.playerSlow());
  EXPECT_TRUE(z.isOnce());
  r.frames(10);
  EXPECT_EQ(z.time().timeScale(), 0.f) << "stays paused";

  z.pause->onPauseButtonClick();
  r.frames(1);
  z.expectSlow("resumed");
  EXPECT_FALSE(z.isOnce());
  EXPECT_FALSE(z.pauseCanvas->activeSelf());
}

TEST(SlowMotionTimeTest, DyingInsideEndsSlowMotionUntilTheZoneIsEnteredAgain) {
  SlowZone z;
  RespawnRig& r = *z.rig;
  r.teleport(kZone);
  r.frames(1);
  r.health->Die();
  r.frames(1);
  z.expectNormal("dead: the death plays at normal speed");
  EXPECT_TRUE(z.isOnce());
  EXPECT_FALSE(z.playerSlow());
  // Fatal, since the checks below mean something only once the player is alive again.
  ASSERT_GT(r.framesUntil([&] { return !r.health->isPlayerDie; }), 0);
  r.frames(10);
  EXPECT_FLOAT_EQ(z.time().timeScale(), 1.f) << "not back by itself after the respawn";

  // Entering again: slow, with one more ResumeLevel of the pause controller.
  z.joystick->setActive(false);
  r.teleport(kZone);
  r.frames(1);
  z.expectSlow("entered again");
  EXPECT_FALSE(z.isOnce());
  // The joystick was hidden just before the teleport, so finding it active shows that the second
  // entry brought it back.
  EXPECT_TRUE(z.joystick->activeSelf()) << "ResumeLevel showed the joystick";
}

TEST(SlowMotionTimeTest, TheStopVolumeEndsItForTheRestOfTheStay) {
  SlowZone z;
  RespawnRig& r = *z.rig;
  r.teleport(kZone);
  r.frames(1);
  r.teleport(kStop);  // inside the stop volume, still in the zone
  r.frames(1);
  z.expectNormal("stopped");
  r.frames(20);
  EXPECT_FLOAT_EQ(z.time().timeScale(), 1.f);
  // Unlike after a death, isOnce is false here, although playerSlow's effects have been undone in
  // both cases.
  EXPECT_FALSE(z.isOnce());
  r.teleport(kOutside);
  r.teleport(kZone);
  r.frames(1);
  z.expectSlow("a new stay");
}

TEST(SlowMotionTimeTest, HidingTheZoneOrLeavingTheSceneEndsIt) {
  {
    // The inner scope destroys the first rig before the second one is built, so the two cases do
    // not overlap.
    SlowZone z;
    z.rig->teleport(kZone);
    z.rig->frames(1);
    z.zone->object().setActive(false);
    // No frame runs between hiding the zone and this check, so the restoring has to happen within
    // setActive(false) itself.
    z.expectNormal("zone hidden");
  }
  SlowZone z;
  z.rig->teleport(kZone);
  z.rig->frames(1);
  z.rig->engine->scenes().replaceWithEmpty("Next");
  // Only the engine's clock and the mixer are checked, because the controller and the shown
  // objects that expectNormal() reads belong to the scene just replaced.
  EXPECT_FLOAT_EQ(z.time().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(z.pitch(), 1.f) << "the shared mixer is not left pitched down";
}

TEST(SlowMotionTimeTest, WithoutItsCameraEffectTheZoneSaysSoAndDoesNothing) {
  SlowZone z(false);
  RespawnRig& r = *z.rig;
  r.teleport(kZone);
  r.frames(5);
  EXPECT_FLOAT_EQ(z.time().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(r.controller->Gravity, 1.f);
  // Comparing the whole list proves that the message appears exactly once in spite of the five
  // frames.
  EXPECT_EQ(errorLines(r.log()),
            (std::vector<std::string>{"/Zone SlowMotionTime.CameraSlowMotionEffect: is required: give it an object "
                                      "(\"#id\" or \"/Path\"); SlowMotionTime does nothing"}));
  // No check follows; this takes the zone that does nothing through a scene change too.
  r.engine->scenes().replaceWithEmpty("Next");
}

TEST(ScreenSlowMoTest, KeepsTheSceneSlowWhileEnabled) {
  screenSlowMo* slow = nullptr;
  RespawnRig r([&](RespawnRig& rig) {
    Object* z = volume(*rig.scene, "SlowWorld", kZone, {4, 4, 4});
    slow = z->addComponent<screenSlowMo>();
    slow->PlayerController = rig.controller;
  });
  Time& t = r.engine->time();
  // Already slow before the test moves the player: being enabled is enough for this variant.
  EXPECT_FLOAT_EQ(t.timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(t.fixedDeltaTime(), 0.001f);
  EXPECT_FLOAT_EQ(r.controller->Gravity, 0.3f);
  r.teleport(kZone);
  r.teleport(kOutside);  // leaving stops it, the next frame puts it back
  r.frames(1);
  EXPECT_FLOAT_EQ(t.timeScale(), 0.05f);
  slow->setEnabled(false);
  // Disabling must restore the values at once, as no frame runs in between; the five frames
  // further down then show that nothing slows time again.
  EXPECT_FLOAT_EQ(t.timeScale(), 1.f);
  EXPECT_FLOAT_EQ(t.fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(r.controller->Gravity, 0.8f);
  r.frames(5);
  EXPECT_FLOAT_EQ(t.timeScale(), 1.f);
}

}  // namespace
}  // namespace vl::test
