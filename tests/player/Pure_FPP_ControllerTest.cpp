// The movement core: input shaping, jumps and their limits, slopes,
// crouching, boosts and jump pads, head hits, the movement switch and pause.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.hpp"

namespace vl::test {
namespace {

// Counts the "MultiJump" messages its object receives.
class MultiJumpCounter : public Component {
 public:
  int received = 0;
  void MultiJump() { ++received; }
  // The message is delivered by name, so the string here has to match the one the controller
  // sends.
  static void reflect(TypeBuilder<MultiJumpCounter>& t) { t.op("MultiJump", &MultiJumpCounter::MultiJump); }
};

// Compared word for word, including the object's name, so a change to the logged text has to be
// made here too.
const std::string kNoCapsuleLine =
    "I am terribly sorry, but it seems that object named Player does not have a Character Controller Component "
    "attached. It is required for the Zarvo FPS Controller to work!";

TEST(Pure_FPP_ControllerInput, KeysAndJoystickAddUpAndNearlyFullCountsAsFull) {
  PlayerRig rig;
  struct Case {
    float key, stick, expected;
  };
  // The cases lie around the rounding and the cap: 0.75 becomes 1 while 0.7 stays, 1 + 1 is held
  // at 1, and -1 + 0.2 = -0.8 is near enough to full to become -1. A sum of 0.5 passes unchanged.
  const Case cases[] = {{0, 0.75f, 1}, {0, 0.7f, 0.7f}, {1, 1, 1}, {0, -0.75f, -1}, {-1, 0.2f, -1}, {0.3f, 0.2f, 0.5f}};
  for (const Case& c : cases) {
    rig.axis("Vertical", c.key);
    rig.stick->setScriptValue({0, c.stick});
    rig.frame();
    EXPECT_FLOAT_EQ(rig.ctl->InputVert, c.expected) << "key " << c.key << " + joystick " << c.stick;
    EXPECT_FLOAT_EQ(rig.ctl->InputHor, 0);
  }
}

TEST(Pure_FPP_ControllerInput, DiagonalCorrectionAndTheYawTurnTheStep) {
  PlayerRig rig;
  rig.frames(5);
  struct Case {
    float forward, sideways, yaw;
    Vec3 expected;  // horizontal displacement of one 0.02 s step in world axes
  };
  const float d = 6 * 0.02f;
  // A sideways input of 0.05 is too small for the correction, so forward keeps its full 0.12. With
  // both at 1 each part is scaled by 0.7071, which keeps the step 0.12 long. A yaw of 90 turns
  // forward into +x.
  const Case cases[] = {
      {1, 0.05f, 0, {d * 0.05f, 0, d}},
      {1, 1, 0, {d * 0.7071067f, 0, d * 0.7071067f}},
      {1, 0, 90, {d, 0, 0}},
  };
  for (const Case& c : cases) {
    rig.look->TheHorizontalVector.y = c.yaw;
    rig.axis("Vertical", c.forward);
    rig.axis("Horizontal", c.sideways);
    rig.frames(2);  // input is read by a frame and used by the next frame's physics step
    EXPECT_NEAR(rig.ctl->TheVector.x, c.expected.x, 1e-5) << c.forward << "," << c.sideways << " yaw " << c.yaw;
    EXPECT_NEAR(rig.ctl->TheVector.z, c.expected.z, 1e-5) << c.forward << "," << c.sideways << " yaw " << c.yaw;
    // The amounts themselves stay uncorrected.
    EXPECT_FLOAT_EQ(rig.ctl->TheZ, d * c.forward);
  }
}

// Each physics step first takes 1 from the speed and then moves. A jump at 10 therefore rises with
// 9, 8, down to 1, which add up to 45, and 45 × 0.02 = 0.9 units in nine steps. The frame time
// must not matter, since only physics steps change the speed.
TEST(Pure_FPP_ControllerJump, RisesNineStepsForPointNineUnitsAtAnyFrameRate) {
  for (double dt : {0.02, 1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    PlayerRig rig;
    rig.w.dt = dt;
    rig.until([&] { return rig.grounded(); });
    rig.frames(3);
    const float y0 = rig.y();
    rig.frame({"Jump"});
    ASSERT_FLOAT_EQ(rig.ctl->tempJumpSpeed, 10) << dt;
    float top = y0;
    int risingSteps = 0;
    float last = y0;
    for (int i = 0; i < int(1.0 / dt); ++i) {
      rig.frame();
      top = std::max(top, rig.y());
      // Steps can be counted by frames only here, where a frame and a physics step both last 0.02
      // s.
      if (dt == 0.02 && rig.y() > last + 1e-4f) ++risingSteps;
      last = rig.y();
    }
    EXPECT_NEAR(top - y0, 0.9f, 1e-3) << "frame time " << dt;
    if (dt == 0.02) {
      EXPECT_EQ(risingSteps, 9);
    }
    EXPECT_TRUE(rig.grounded()) << dt;
  }
}

TEST(Pure_FPP_ControllerJump, GravityIsTakenPerStepSoSlowMotionShrinksTheJump) {
  PlayerRig rig;
  rig.frames(5);
  // What a slow-motion zone sets: a twentieth of the time, 50 steps a real second.
  rig.w.time().setTimeScale(0.05f);
  // Gravity still takes 1 per step however short the step is, so the speeds again add up to 45 and
  // the rise is 45 × 0.001 = 0.045 units instead of 0.9.
  rig.w.time().setFixedDeltaTime(0.001f);
  const float y0 = rig.y();
  rig.frame({"Jump"});
  float top = y0;
  for (int i = 0; i < 40; ++i, rig.frame()) top = std::max(top, rig.y());
  EXPECT_NEAR(top - y0, 0.045f, 1e-4);
}

TEST(Pure_FPP_ControllerJump, WalkingOffALedgeLeavesAJumpOnlyUntilFallJumpTime) {
  struct Case {
    float airborne;
    bool accepted;
  };
  // One time on each side of the limit: 0.2 s after leaving the ledge the jump is still granted,
  // at 0.35 s it is refused.
  for (const Case c : {Case{0.2f, true}, Case{0.35f, false}}) {
    PlayerRig rig({.floor = false});
    rig.box("Ledge", {-8, -0.5f, 0}, {20, 1, 20}, "ground");  // ends at x = 2
    rig.frames(5);
    rig.axis("Horizontal", 1);
    ASSERT_TRUE(rig.until([&] { return !rig.grounded() && rig.player->position().x > 2.6f; }));
    rig.axis("Horizontal", 0);
    ASSERT_TRUE(rig.until([&] { return rig.ctl->ft >= c.airborne; }));
    // Guards the case itself: a wait that ran far past the wanted time could carry the 0.2 s case
    // over the limit.
    ASSERT_LT(rig.ctl->ft, c.airborne + 0.03f);
    rig.frame({"Jump"});
    if (c.accepted) {
      EXPECT_FLOAT_EQ(rig.ctl->tempJumpSpeed, 10);
      EXPECT_EQ(rig.ctl->JumpsAvailable, 1);  // taken as the first jump
    } else {
      // A negative speed means the fall simply went on; an accepted jump would have set it to 10.
      EXPECT_LT(rig.ctl->tempJumpSpeed, 0);
      EXPECT_EQ(rig.ctl->JumpsAvailable, 2);
    }
  }
}

TEST(Pure_FPP_ControllerJump, AirJumpSendsMultiJumpAndCooldownAndCountRefuseTheRest) {
  // Registered before any object gets the component, so that its MultiJump operation can be found
  // by name.
  TypeRegistry::instance().add<MultiJumpCounter>("MultiJumpCounter");
  const Asset<AudioClip> jumpClip = clip("jump", 5), airClip = clip("air", 5);
  PlayerRig rig({.setup = [&](Pure_FPP_Controller& c) {
    c.MaxJumpSounds = 1;
    c.JumpSound1 = jumpClip;
    c.MaxMultiJumpSounds = 1;
    c.MultiJumpSound1 = airClip;
  }});
  Scene& s = *rig.w.scene;
  s.beginBuild();
  Object* effect = s.createObject("JumpEffect");
  auto* counter = effect->addComponent<MultiJumpCounter>();
  s.endBuild({effect});
  rig.ctl->MultiJumpMessageReciever = effect;
  rig.frames(5);

  rig.frame({"Jump"});
  EXPECT_EQ(rig.ctl->JumpsAvailable, 1);
  // The jump from the ground sends no message; only the one in the air does.
  EXPECT_EQ(counter->received, 0);
  EXPECT_TRUE(rig.sound->clip == jumpClip);
  EXPECT_TRUE(rig.sound->isPlaying());

  rig.frame();
  rig.frame({"Jump"});  // 0.04 s later: still in the cooldown
  EXPECT_EQ(rig.ctl->JumpsAvailable, 1);

  ASSERT_TRUE(rig.until([&] { return !rig.ctl->JumpBlock; }));
  // Keeps this case clear of the fall time limit, so that the cooldown and the jump count alone
  // decide.
  ASSERT_LT(rig.ctl->ft, 0.3f);
  rig.frame({"Jump"});
  EXPECT_EQ(rig.ctl->JumpsAvailable, 0);
  EXPECT_FLOAT_EQ(rig.ctl->tempJumpSpeed, 10);
  EXPECT_EQ(counter->received, 1);
  // The air-jump sound plays over the jump sound.
  EXPECT_TRUE(rig.sound->clip == jumpClip);
  ASSERT_EQ(rig.sound->state().oneShots().size(), 1u);
  EXPECT_EQ(rig.sound->state().oneShots()[0].clip->name(), "air");

  rig.until([&] { return !rig.ctl->JumpBlock; });
  // The cooldown is over but no jump is left, so this press is refused by the count alone.
  rig.frame({"Jump"});
  EXPECT_EQ(counter->received, 1);
  EXPECT_LT(rig.ctl->tempJumpSpeed, 10);
}

TEST(Pure_FPP_ControllerJump, GroundSteeperThanTheSlopeLimitRefusesJumps) {
  for (float degrees : {30.f, 50.f}) {
    PlayerRig rig({.floor = false, .start = {0, 3, 0}});
    // The last argument tilts the box. 30 degrees lies below the limit of 45 and 50 above it, so
    // only the gentle ramp lets the jump take one of the two available.
    rig.box("Ramp", {0, 0, 0}, {40, 1, 10}, "ground", degrees);
    ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
    rig.frames(2);
    EXPECT_NEAR(rig.ctl->SlopeAngle, degrees, 0.5f);
    const bool steep = degrees >= 45;
    EXPECT_EQ(rig.ctl->SlopeJumpBlock, steep);
    rig.frame({"Jump"});
    EXPECT_EQ(rig.ctl->JumpsAvailable, steep ? 2 : 1) << degrees;
  }
}

TEST(Pure_FPP_ControllerCrouch, ToggleLowersCapsuleAndCameraOnTheGroundOnly) {
  PlayerRig rig;
  rig.frames(5);
  // Crouching scales the standing sizes by 0.49: the capsule goes from 2 to 0.98 and the camera
  // from 0.8 to 0.392.
  const float low = 2 * 0.49f;
  rig.frame({"Crouch"});
  EXPECT_TRUE(rig.ctl->isCrouchRepeat);
  EXPECT_FLOAT_EQ(rig.capsule->height, low);
  EXPECT_FLOAT_EQ(rig.cameraObject->localPosition().y, 0.8f * 0.49f);
  rig.frames(3);
  rig.frame({"Crouch"});
  EXPECT_FLOAT_EQ(rig.capsule->height, 2);
  EXPECT_FLOAT_EQ(rig.cameraObject->localPosition().y, 0.8f);

  // Toggled in the air, the crouch waits for the landing.
  rig.frame({"Jump"});
  rig.frames(3);
  rig.frame({"Crouch"});
  // The toggle itself is accepted in mid-air; only the change of height is put off.
  EXPECT_TRUE(rig.ctl->isCrouchRepeat);
  EXPECT_FLOAT_EQ(rig.capsule->height, 2);
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frame();
  EXPECT_FLOAT_EQ(rig.capsule->height, low);
}

TEST(Pure_FPP_ControllerCrouch, CrouchedJumpKeepsTheMotionItStartedWith) {
  PlayerRig rig;
  rig.frames(3);
  rig.frame({"Crouch"});
  rig.axis("Vertical", 1);
  rig.frames(3);
  rig.frame({"Jump"});
  rig.axis("Vertical", 0);
  rig.frames(5);
  ASSERT_FALSE(rig.grounded());
  EXPECT_FLOAT_EQ(rig.ctl->InputVert, 0);
  // The input is already 0, yet the step keeps the crouch speed of the take-off, 3 × 0.02 = 0.06.
  // Only after the landing does the released key count.
  EXPECT_FLOAT_EQ(rig.ctl->TheZ, 3 * 0.02f);
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(2);
  EXPECT_FLOAT_EQ(rig.ctl->TheZ, 0);
}

TEST(Pure_FPP_ControllerCrouch, LowCeilingForcesACrouchUntilTheHeadIsFree) {
  PlayerRig rig;
  rig.box("Ceiling", {-5, 3, 0}, {12, 1, 10});  // underside at y = 2.5, ends at x = 1
  rig.frames(3);
  // The head room is measured from the player's position: about 1.4 units up to the ceiling, well
  // within the 4 that force a crouch, although a standing capsule would fit.
  EXPECT_TRUE(rig.ctl->CrouchingBlocked);
  EXPECT_FLOAT_EQ(rig.capsule->height, 2 * 0.49f);
  rig.frame({"Crouch"});
  EXPECT_FALSE(rig.ctl->isCrouchRepeat);  // ignored while blocked

  rig.axis("Horizontal", 1);
  // The ceiling ends at x = 1 and the check is a ray up from the player's position, so being just
  // past the edge is enough to free the head.
  ASSERT_TRUE(rig.until([&] { return rig.player->position().x > 1.05f; }));
  rig.frame();
  EXPECT_FALSE(rig.ctl->CrouchingBlocked);
  EXPECT_FLOAT_EQ(rig.capsule->height, 2);
}

TEST(Pure_FPP_ControllerCrouch, RaysLookPastThePlayersOwnCapsule) {
  // The object's position at the capsule's feet, on the capsule's surface.
  PlayerRig rig({.start = {0, 0.1f, 0}, .capsuleCenter = {0, 1, 0}});
  Object* ceiling = rig.box("Ceiling", {0, 5.5f, 0}, {10, 1, 10});  // underside at y = 5
  rig.frames(5);
  ASSERT_TRUE(rig.ctl->CrouchHeadCheck.has_value());
  // A ray that stopped at the player's own capsule would name the Player here, and the short
  // distance could force a crouch in the open.
  EXPECT_EQ(&rig.ctl->CrouchHeadCheck->collider->object(), ceiling);
  EXPECT_NEAR(rig.ctl->CrouchHeadCheck->distance, 5 - rig.y(), 1e-3);
  EXPECT_FALSE(rig.ctl->CrouchingBlocked);  // farther than 2 × 2
  EXPECT_FLOAT_EQ(rig.capsule->height, 2);
  EXPECT_FALSE(rig.w.log().contains("!"));
}

TEST(Pure_FPP_ControllerSurfaces, SpeedBoostLastsUntilGround) {
  PlayerRig rig({.floor = false, .start = {-3, 1.1f, 0}});
  rig.box("Boost", {-5, -0.5f, 0}, {10, 1, 10}, "SpeedBoost");
  rig.box("Street", {10, -0.5f, 0}, {20, 1, 10}, "ground");
  rig.frames(3);
  // The surface adds 10 to the walking speed of 6 and the crouching speed of 3 but leaves the jump
  // speed alone.
  EXPECT_FLOAT_EQ(rig.ctl->MoveSpeed, 16);
  EXPECT_FLOAT_EQ(rig.ctl->CrouchSpeed, 13);
  EXPECT_FLOAT_EQ(rig.ctl->JumpSpeed, 10);
  rig.axis("Horizontal", 1);
  rig.frame();
  rig.frame();
  EXPECT_NEAR(rig.ctl->TheVector.x, 16 * 0.02f, 1e-5);
  // The boost ends at x = 0, where the street begins, so at x = 1 the player stands on "ground"
  // and the next frame must show the plain speeds again.
  ASSERT_TRUE(rig.until([&] { return rig.player->position().x > 1.f; }));
  rig.frame();
  EXPECT_FLOAT_EQ(rig.ctl->MoveSpeed, 6);
  EXPECT_FLOAT_EQ(rig.ctl->CrouchSpeed, 3);
}

TEST(Pure_FPP_ControllerSurfaces, JumpPadJumpsAtTheNextStepWithoutSound) {
  const Asset<AudioClip> jumpClip = clip("jump", 5);
  // A jump clip is set on purpose: without one the silence checked at the end would prove nothing.
  PlayerRig rig({.floor = false, .setup = [&](Pure_FPP_Controller& c) {
                   c.MaxJumpSounds = 1;
                   c.JumpSound1 = jumpClip;
                 }});
  rig.box("Pad", {0, -0.5f, 0}, {10, 1, 10}, "JumpPad");
  ASSERT_TRUE(rig.until([&] { return rig.ctl->tempJumpSpeed > 0; }, 10));
  EXPECT_FLOAT_EQ(rig.ctl->tempJumpSpeed, 19);  // 20, less one step of gravity
  EXPECT_FLOAT_EQ(rig.ctl->JumpSpeed, 20);
  // The pad's jump is paid for like a pressed one and takes one of the two.
  EXPECT_EQ(rig.ctl->JumpsAvailable, 1);
  EXPECT_TRUE(rig.animator->getBool("inputJump"));
  EXPECT_FALSE(rig.sound->isPlaying());
}

TEST(Pure_FPP_ControllerSurfaces, AGapBetweenAPadAndAGroundWallStillGivesThePadsFullJump) {
  // Landing in a gap the capsule's width between a pad and a "ground" wall
  // touches both in one move: the wall must not take the pad's boost back
  // every time, or the player hops on the spot for ever.
  PlayerRig rig({.start = {0.5f, 3, 0}});
  // The pad ends at x = 0 and the wall's face is at x = 1, which leaves a gap one unit wide with
  // the player falling down its middle at x = 0.5.
  rig.box("Pad", {-5, 0.15f, 0}, {10, 0.3f, 10}, "JumpPad");
  rig.box("Wall", {6, 1.25f, 0}, {10, 2.5f, 10}, "ground");
  // Repeated because a single good bounce does not show that the next landing keeps the boost too.
  for (int bounce = 0; bounce < 3; ++bounce) {
    SCOPED_TRACE(bounce);
    ASSERT_TRUE(rig.until([&] { return rig.ctl->tempJumpSpeed > 0; }, 200));
    float top = rig.y();
    // Runs past the top of the jump into the fall, so the highest point is surely included.
    while (rig.ctl->tempJumpSpeed > -1.f) {
      rig.frame();
      top = std::max(top, rig.y());
    }
    // From 20 the steps rise with 19 down to 1, together 190 × 0.02 = 3.8 units. An ordinary jump
    // adds only 0.9 and would stay far below 4.
    EXPECT_GT(top, 4.f) << "a 20-speed jump rises 3.8 units";
  }
}

TEST(Pure_FPP_ControllerJump, CeilingHitDuringARiseStopsItAndLogs) {
  // The ceiling is about 1.7 units above the player's position, which the usual head check would
  // take as too low and force a crouch. The smaller heightMeter keeps the player standing, so the
  // jump can reach the ceiling.
  PlayerRig rig({.setup = [](Pure_FPP_Controller& c) { c.heightMeter = 0.5f; }});
  rig.box("Ceiling", {0, 3.3f, 0}, {10, 1, 10});  // underside at y = 2.8
  rig.frames(5);
  EXPECT_FALSE(rig.ctl->CrouchingBlocked);
  const float y0 = rig.y();
  rig.frame({"Jump"});
  ASSERT_TRUE(rig.until([&] { return rig.w.log().contains("!"); }, 30));
  EXPECT_FLOAT_EQ(rig.ctl->tempJumpSpeed, -1);  // held at 0, then gravity
  float top = rig.y();
  for (int i = 0; i < 30; ++i, rig.frame()) top = std::max(top, rig.y());
  // A free jump would rise 0.9 units.
  EXPECT_LT(top - y0, 0.7f);
  EXPECT_TRUE(rig.grounded());
}

TEST(Pure_FPP_ControllerSwitches, MovementOffHoldsTheCapsuleButNotTheRest) {
  PlayerRig rig;
  rig.frames(5);
  const Vec3 p0 = rig.player->position();
  rig.ctl->isPlayerCanMove = false;
  rig.axis("Vertical", 1);
  rig.frame({"Jump"});
  rig.frames(3);
  EXPECT_EQ(rig.player->position(), p0);
  // The switch holds back only the move itself: the press still uses up a jump, its timer runs,
  // and the forward step is still worked out as 6 × 0.02 = 0.12.
  EXPECT_EQ(rig.ctl->JumpsAvailable, 1);
  EXPECT_GT(rig.ctl->jt, 0.05f);
  EXPECT_FLOAT_EQ(rig.ctl->TheZ, 6 * 0.02f);
  rig.ctl->isPlayerCanMove = true;
  rig.frame();
  EXPECT_GT(rig.player->position().z, p0.z);
}

TEST(Pure_FPP_ControllerSwitches, PausedFramesTakeNoInputAndRunNoTimers) {
  PlayerRig rig;
  rig.frames(5);
  rig.frame({"Jump"});
  rig.frame();
  // Taken in mid-jump, while both timers and the height are changing, so that values standing
  // still can only come from the pause.
  const float jt = rig.ctl->jt, ft = rig.ctl->ft, y = rig.y();
  rig.pause->PauseLevel();
  rig.frame({"Crouch"});
  rig.frame({"Jump"});
  rig.frames(3);
  EXPECT_FALSE(rig.ctl->isCrouchRepeat);
  EXPECT_EQ(rig.ctl->JumpsAvailable, 1);
  EXPECT_FLOAT_EQ(rig.ctl->jt, jt);
  EXPECT_FLOAT_EQ(rig.ctl->ft, ft);
  EXPECT_FLOAT_EQ(rig.y(), y);  // no physics steps at time scale 0
  rig.pause->ResumeLevel();
  rig.frame();
  EXPECT_GT(rig.ctl->jt, jt);
  EXPECT_NE(rig.y(), y);
}

TEST(Pure_FPP_ControllerStart, MissingCapsuleLogsOnceAndDoesNothing) {
  PlayerRig rig({.capsule = false});
  rig.axis("Vertical", 1);
  rig.frame({"Jump"});
  rig.frames(5);
  // Six frames have run by now, so a message written in every frame would be counted here.
  EXPECT_EQ(rig.w.log().count(kNoCapsuleLine), 1);
  // Left at 0 rather than the usual 2, and the held axis is not read either: without the capsule
  // the controller does not get as far as its input.
  EXPECT_EQ(rig.ctl->JumpsAvailable, 0);
  EXPECT_FLOAT_EQ(rig.ctl->InputVert, 0);
}

}  // namespace
}  // namespace vl::test
