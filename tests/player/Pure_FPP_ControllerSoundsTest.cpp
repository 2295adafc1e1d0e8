// The controller's sounds, animation parameters and the push of loose bodies.

#include <gtest/gtest.h>

#include "PlayerRig.hpp"

namespace vl::test {
namespace {

// An empty name stands for a source without a clip, so a test can compare names without first
// checking for null.
std::string clipName(const AudioSource& s) { return s.clip ? s.clip->name() : std::string(); }

TEST(Pure_FPP_ControllerSounds, FootstepsDrawFromTheirFamilyAndDrawsPastTheSlotsPlayNothing) {
  Asset<AudioClip> walk[5];
  for (int i = 0; i < 5; ++i) walk[i] = clip("walk" + std::to_string(i + 1), 0.05);
  PlayerRig rig({.setup = [&](Pure_FPP_Controller& c) {
    // Seven draws over five filled slots: rolls 0 to 4 name a clip, and a roll of 5 or more finds
    // none and must stay silent.
    c.MaxWalkSounds = 7;
    c.WalkSound1 = walk[0], c.WalkSound2 = walk[1], c.WalkSound3 = walk[2];
    c.WalkSound4 = walk[3], c.WalkSound5 = walk[4];
  }});
  rig.frames(5);
  EXPECT_FALSE(rig.sound->isPlaying());  // standing still is silent
  rig.axis("Vertical", 1);
  int played = 0, silentDraws = 0;
  for (int i = 0; i < 80; ++i) {
    // Read before the frame, because a new draw is made only when the source is quiet. While a
    // clip still runs, RollWalkSound holds the number of an earlier draw and says nothing about
    // this frame.
    const bool idle = !rig.sound->isPlaying();
    rig.frame();
    if (!idle) continue;
    const int roll = rig.ctl->RollWalkSound;
    if (roll < 5) {
      ++played;
      EXPECT_TRUE(rig.sound->isPlaying());
      EXPECT_EQ(clipName(*rig.sound), "walk" + std::to_string(roll + 1));
    } else {
      ++silentDraws;
      EXPECT_FALSE(rig.sound->isPlaying()) << "draw " << roll;
    }
  }
  // Both counts keep the loop honest: without them it would also pass if one kind of draw never
  // came up.
  EXPECT_GT(played, 5);
  EXPECT_GT(silentDraws, 0);
}

TEST(Pure_FPP_ControllerSounds, CrouchedStepsFollowTheKeysNotTheJoystick) {
  const Asset<AudioClip> step = clip("crouch", 0.3);
  PlayerRig rig({.setup = [&](Pure_FPP_Controller& c) {
    c.MaxCrouchSounds = 1;
    c.CrouchSound1 = step;
    c.MaxWalkSounds = 1;
    c.WalkSound1 = clip("walk", 0.3);
  }});
  rig.frames(3);
  rig.frame({"Crouch"});
  rig.stick->setScriptValue({0, 1});
  rig.frames(10);
  EXPECT_FALSE(rig.sound->isPlaying());
  // At the crouch speed of 3, ten frames cover up to 10 × 3 × 0.02 = 0.6 units, so the silence
  // above is not that of a player standing still.
  EXPECT_GT(rig.player->position().z, 0.3f);  // it did move

  rig.stick->setScriptValue({0, 0});
  // The held state and the axis value are set separately. The joystick alone moved the player
  // without a sound; with the key held as well, the step sounds in the very next frame.
  rig.hold("Vertical", true);
  rig.axis("Vertical", 1);
  rig.frame();
  EXPECT_EQ(clipName(*rig.sound), "crouch");
  EXPECT_TRUE(rig.sound->isPlaying());
}

TEST(Pure_FPP_ControllerSounds, LandingPlaysOnlyAfterALongFall) {
  const Asset<AudioClip> landing = clip("landing", 0.5);
  // The same landing clip is set for both falls, so only the height decides. The short one must
  // leave the source without a clip, not merely quiet.
  for (const auto& [height, plays] : {std::pair{0.5f, false}, std::pair{8.f, true}}) {
    PlayerRig rig(
        {.start = {0, 1.1f + height, 0}, .setup = [&](Pure_FPP_Controller& c) { c.JumpLandSound = landing; }});
    ASSERT_TRUE(rig.until([&] { return rig.ctl->tempGrounded; }));
    EXPECT_EQ(rig.sound->isPlaying(), plays) << "fall of " << height;
    EXPECT_EQ(clipName(*rig.sound), plays ? "landing" : "") << "fall of " << height;
  }
}

TEST(Pure_FPP_ControllerSounds, JumpSoundPlaysUntilTheLanding) {
  // Five seconds outlast the whole wait below (1000 frames of 0.004 s are 4 s), so the clip cannot
  // end by itself and a stop has to come from the controller.
  const Asset<AudioClip> jump = clip("jump", 5);
  PlayerRig rig({.setup = [&](Pure_FPP_Controller& c) {
    c.MaxJumpSounds = 1;
    c.JumpSound1 = jump;
  }});
  // At 250 frames a second the frames after the jump still begin grounded:
  // the capsule leaves the ground at the next physics step.
  rig.w.dt = 0.004;
  rig.frames(10);
  rig.frame({"Jump"});
  EXPECT_EQ(clipName(*rig.sound), "jump");
  int groundedFrames = 0;
  // The first frame runs before the first check, so the loop looks only at frames after the jump
  // and ends with the first airborne one.
  for (rig.frame(); rig.grounded(); rig.frame()) {
    ++groundedFrames;
    EXPECT_TRUE(rig.sound->isPlaying()) << "not cut before the player was airborne";
  }
  EXPECT_GT(groundedFrames, 0) << "a frame after the jump began grounded";
  // The wait ends on the landing or on silence, whichever comes first; the next check tells which.
  // Silence in mid-air would leave the player ungrounded there.
  EXPECT_TRUE(rig.until([&] { return rig.grounded() || !rig.sound->isPlaying(); }, 1000));
  EXPECT_TRUE(rig.grounded()) << "played through the flight";
  EXPECT_FALSE(rig.sound->isPlaying()) << "cut on landing";
  EXPECT_FALSE(rig.sound->clip);
}

TEST(Pure_FPP_ControllerSounds, APlayerWhoCannotMoveMakesNoMovementSound) {
  PlayerRig rig({.setup = [&](Pure_FPP_Controller& c) {
    c.MaxWalkSounds = 1;
    c.WalkSound1 = clip("walk", 0.1);
    c.MaxJumpSounds = 1;
    c.JumpSound1 = clip("jump", 0.5);
  }});
  rig.frames(3);
  rig.axis("Vertical", 1);
  rig.frame();
  EXPECT_EQ(clipName(*rig.sound), "walk");
  rig.ctl->isPlayerCanMove = false;  // as a death does
  ASSERT_TRUE(rig.until([&] { return !rig.sound->isPlaying(); }));
  rig.frames(20);
  EXPECT_FALSE(rig.sound->isPlaying()) << "no footsteps while the key is held";
  rig.frame({"Jump"});
  EXPECT_FALSE(rig.sound->isPlaying()) << "no jump sound";
  rig.ctl->isPlayerCanMove = true;
  // The axis has stayed at 1 all along, so the footsteps must come back without a new key press.
  EXPECT_TRUE(rig.until([&] { return clipName(*rig.sound) == "walk" && rig.sound->isPlaying(); }, 60));
}

TEST(Pure_FPP_ControllerAnimation, ParametersFollowTheMovement) {
  PlayerRig rig({.start = {0, 4, 0}});
  Animator& a = *rig.animator;
  ASSERT_TRUE(rig.until([&] { return rig.ctl->ft > 0.3f; }));
  // One more frame after the fall time has passed 0.3 s, so that the animator has received the
  // value before it is read.
  rig.frame();
  EXPECT_TRUE(a.getBool("isFalling"));
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(2);
  EXPECT_FALSE(a.getBool("isFalling"));
  EXPECT_FALSE(a.getBool("inputRun"));

  rig.axis("Vertical", 1);
  rig.frames(2);
  EXPECT_TRUE(a.getBool("inputRun"));
  rig.axis("Vertical", 0);

  rig.frame({"Jump"});
  EXPECT_FALSE(a.getBool("inputJump"));  // written at the next physics step
  rig.frame();
  EXPECT_TRUE(a.getBool("inputJump"));
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(2);
  EXPECT_FALSE(a.getBool("inputJump"));

  rig.frame({"Crouch"});
  rig.frame();
  EXPECT_TRUE(a.getBool("animCrouch"));
}

TEST(Pure_FPP_ControllerPush, FreeBodiesTakeTheWalkingDirectionOthersDoNot) {
  PlayerRig rig;
  // Floating, so nothing but the push changes its velocity.
  Rigidbody* free = rig.crate({0, 1.1f, 2.5f}, false, false);
  // Four units to the side, so the first walk along z does not reach it.
  Rigidbody* fixed = rig.crate({4, 1.1f, 2.5f}, true, false);
  rig.frames(2);
  // The small upward speed is there to be lost: a push that only added to the velocity would leave
  // y at 0.2.
  free->setVelocity({0, 0.2f, 0});
  rig.axis("Vertical", 1);
  ASSERT_TRUE(rig.until([&] { return free->velocity().z > 0.f; }, 50));
  EXPECT_NEAR(free->velocity().z, 2, 1e-3);
  EXPECT_NEAR(free->velocity().x, 0, 1e-3);
  EXPECT_NEAR(free->velocity().y, 0, 1e-3);  // the whole velocity is replaced

  rig.axis("Vertical", 0);
  rig.player->setPosition({4, 1.1f, 0});
  rig.frames(2);
  const Vec3 before = fixed->object().position();
  rig.axis("Vertical", 1);
  // Thirty frames at 0.12 units each would carry the player about 3.5 units, past the crate at z =
  // 2.5, unless it blocks the way.
  rig.frames(30);
  EXPECT_EQ(fixed->object().position(), before);
  EXPECT_LT(rig.player->position().z, 1.5f);  // it stopped the player
}

TEST(Pure_FPP_ControllerPush, ABodyLandedOnIsNotPushed) {
  PlayerRig rig({.start = {0, 4, 0}});
  // The raft's top is at y = 1.5 and it reaches two units to each side, so it is still under the
  // player when the slow drift set below has moved it a little.
  Rigidbody* raft = rig.crate({0, 1, 0}, false, false, {4, 1, 4});
  rig.frames(1);
  raft->setVelocity({0.5f, 0, 0});
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(5);
  // A push replaces the whole velocity, so even one during the landing would have wiped out this
  // sideways drift.
  EXPECT_NEAR(raft->velocity().x, 0.5f, 1e-3);
}

}  // namespace
}  // namespace vl::test
