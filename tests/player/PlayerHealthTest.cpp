// Death and respawn: what a death stops and starts, the respawn 1.4 s later at
// the current checkpoint, the 0.3 s of protection after it, the free-life
// counter in the preference store and the PlayerDead event.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "RespawnRig.hpp"

namespace vl {
namespace {

using test::expectNear;
using test::expectSameFacing;
using test::RespawnRig;
using test::stateOf;

// `PlayerDead` is static and outlives each test. Clearing it on both sides keeps a subscriber from
// being called in a later test, when the locals it captured are gone.
class PlayerHealthTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerHealth::PlayerDead.clear(); }
  void TearDown() override { PlayerHealth::PlayerDead.clear(); }
};

// Returns the latest counter line in the log, or an empty string if there is none. `rfind` with
// position 0 matches only at the start of a line, and later matches replace earlier ones.
std::string lastFreeLiveLine(const Log& log) {
  std::string last;
  for (const LogLine& l : log.lines())
    if (l.text.rfind("freeLive is = ", 0) == 0) last = l.text;
  return last;
}

TEST_F(PlayerHealthTest, DeathStopsThePlayerShakesTheCameraFor1_2sAndShowsTheDeathNotice) {
  RespawnRig rig;
  rig.run(0.5);  // settle on the floor
  // The camera's rest position and the place of death are taken after settling, as the checks
  // below compare against them.
  const Vec3 restingCamera = rig.camera->localPosition();
  const Vec3 deathPlace = rig.player->position();
  EXPECT_FALSE(rig.shake->enabled()) << "the shake is off while the player lives";

  rig.health->Die();
  // No frame has run since `Die`, so everything checked here happens within that call.
  EXPECT_EQ(rig.log().count("die"), 1);
  EXPECT_TRUE(rig.health->isPlayerDie);
  EXPECT_FALSE(rig.health->isLiveActive);
  EXPECT_FALSE(rig.controller->isPlayerCanMove);
  EXPECT_TRUE(rig.animator->getBool("isDie"));
  EXPECT_TRUE(rig.shake->enabled());
  EXPECT_FLOAT_EQ(rig.shake->shakeDuration, 1.2f);
  EXPECT_TRUE(rig.deathCanvas->activeSelf());
  EXPECT_FALSE(rig.respawnCanvas->activeSelf());

  bool moved = false;
  // A frame is 0.02 s, so 55 of them make 1.1 s, just short of the shake's 1.2 s.
  for (int i = 0; i < 55; ++i) {  // 1.1 s
    rig.frames(1);
    const float offset = glm::length(rig.camera->localPosition() - restingCamera);
    EXPECT_LE(offset, 0.7f + 1e-4f);
    // A single random offset may be tiny, so it is enough that one frame shows a clear one.
    moved = moved || offset > 1e-3f;
  }
  EXPECT_TRUE(moved) << "the camera shakes";
  EXPECT_GT(rig.shake->shakeDuration, 0.f);
  expectNear(rig.player->position(), deathPlace);

  rig.frames(8);  // 1.26 s: the shake is over, the camera at rest
  EXPECT_EQ(rig.shake->shakeDuration, 0.f);
  // A tolerance of zero: the camera must be put back exactly, not left near its rest position.
  expectNear(rig.camera->localPosition(), restingCamera, 0);
  // 55 + 8 + 5 = 68 frames, two short of the respawn at frame 70.
  rig.frames(5);  // 1.36 s: still dead
  EXPECT_FALSE(rig.health->isLiveActive);
  EXPECT_TRUE(rig.deathCanvas->activeSelf());
  expectNear(rig.player->position(), deathPlace);
}

TEST_F(PlayerHealthTest, RespawnAt1_4sPutsThePlayerAtTheCheckpointWithStartSpeedsAndNoShake) {
  const Vec3 facing{5, 45, 25};
  Object* cp = nullptr;
  RespawnRig rig([&](RespawnRig& r) { cp = r.addCheckpoint("CP", {20, 1.2f, 0}, facing); });
  rig.teleport(cp->position());
  rig.run(0.3);
  // Away from the checkpoint, so that the respawn has a distance to cover.
  rig.teleport({26, 1.2f, 4});  // walk on past the checkpoint
  rig.run(0.2);
  const Vec3 restingCamera = rig.camera->localPosition();

  // A crouched, boosted player looking down, carried away on a platform.
  rig.controller->MoveSpeed = 16;
  // Values that differ from the starting speeds 6, 3 and 10, which the respawn has to bring back.
  rig.controller->CrouchSpeed = 13;
  rig.controller->JumpSpeed = 20;
  rig.controller->isCrouchRepeat = true;
  // Gives the crouch time to lower the capsule. The assertion after it makes sure that the full
  // height checked at the end means the player stood up.
  rig.frames(2);
  ASSERT_LT(rig.capsule->height, rig.controller->ControllerStartingHeight);
  rig.look->TheVerticalVector = {30, 0, 0};
  // Place, rotation and scale are all changed, as the respawn has to reset each of them.
  rig.container->setPosition({4, 0.5f, -2});
  rig.container->setEulerAngles({0, 30, 0});
  rig.container->setLocalScale(Vec3(1.5f));
  // At half the rate the 1.2 s shake would last 2.4 s, beyond the respawn at 1.4 s, so the respawn
  // itself has to stop it.
  rig.shake->decreaseFactor = 0.5f;  // still shaking when the player is put back

  rig.health->Die();
  // Taken before any frame has run, so it is the crouched position without a shake offset. The
  // respawn must return the camera exactly here; standing up comes a frame later.
  const Vec3 crouchedCamera = rig.camera->localPosition();
  const int frames = rig.framesUntil([&] { return rig.health->isLiveActive; });
  // 1.4 s at 0.02 s a frame is 70 frames.
  EXPECT_EQ(frames, 70) << "respawn 1.4 s after the death";

  expectNear(rig.player->position(), cp->position(), 1e-5f);
  expectNear(rig.container->position(), Vec3(0));
  expectSameFacing(rig.container->eulerAngles(), Vec3(0));
  expectNear(rig.container->localScale(), Vec3(1));
  const Vec3 parentFacing = cp->parent()->eulerAngles();
  // The checkpoint's z angle of 25 is dropped; the 5 and 45 are kept.
  expectNear(rig.look->TheHorizontalVector, {parentFacing.x, parentFacing.y, 0});
  expectNear(rig.look->TheVerticalVector, Vec3(0));
  EXPECT_TRUE(rig.controller->isPlayerCanMove);
  EXPECT_FALSE(rig.animator->getBool("isDie"));
  EXPECT_FALSE(rig.controller->isCrouchRepeat);
  EXPECT_EQ(rig.controller->MoveSpeed, 6);
  EXPECT_EQ(rig.controller->CrouchSpeed, 3);
  EXPECT_EQ(rig.controller->JumpSpeed, 10);
  EXPECT_FALSE(rig.shake->enabled());
  expectNear(rig.camera->localPosition(), crouchedCamera, 0);
  EXPECT_TRUE(rig.health->isPlayerDie) << "still protected";
  EXPECT_FALSE(rig.deathCanvas->activeSelf());
  EXPECT_TRUE(rig.respawnCanvas->activeSelf());

  rig.frames(1);  // the look applies the angles; head room is free, so the player stands up
  expectSameFacing(rig.player->eulerAngles(), {parentFacing.x, parentFacing.y, 0});
  expectSameFacing(rig.camera->localEulerAngles(), Vec3(0));
  EXPECT_EQ(rig.capsule->height, rig.controller->ControllerStartingHeight);
  expectNear(rig.camera->localPosition(), restingCamera, 1e-5f);
}

TEST_F(PlayerHealthTest, HazardsIgnoreThePlayerUntil1_7sAfterTheDeath) {
  RespawnRig rig;
  rig.run(0.2);
  rig.health->Die();
  rig.run(0.7);
  rig.health->Die();  // dead: ignored
  const int respawn = rig.framesUntil([&] { return rig.health->isLiveActive; });
  // 0.7 s are 35 frames, and 35 more make 70: the second `Die` didn't restart the wait.
  EXPECT_EQ(respawn, 35);
  rig.health->Die();  // protected: ignored
  const int free = rig.framesUntil([&] { return !rig.health->isPlayerDie; });
  EXPECT_EQ(free, 15) << "0.3 s after the respawn frame, on the frame";
  EXPECT_TRUE(rig.health->isLiveActive);
  EXPECT_TRUE(rig.controller->isPlayerCanMove);
  // Long enough for a second respawn to show up if one of the ignored deaths had started it.
  rig.run(3);
  EXPECT_EQ(rig.log().count("die"), 1);
  EXPECT_EQ(rig.log().count("freeLive is = 1"), 1) << "one death, one respawn";
  // The log shows the counter before a life is taken, the store what is left: 1 logged, 0 stored.
  EXPECT_EQ(rig.prefs().getInt("freeLiveAdvertising"), 0);

  rig.health->Die();  // alive again: a hazard kills
  EXPECT_EQ(rig.log().count("die"), 2);
  EXPECT_TRUE(rig.health->isPlayerDie);
  EXPECT_FALSE(rig.health->isLiveActive);
}

// One stored starting value and what is expected at the respawns after it. The three lists run in
// parallel, one entry per respawn, so they must be equally long. An empty `stored` means the key
// is absent.
struct FreeLiveCase {
  const char* name;
  std::optional<int> stored;
  std::vector<int> logged;       // "freeLive is = " at each respawn
  std::vector<int> storedAfter;  // "freeLiveAdvertising" after each respawn
  std::vector<bool> raised;      // PlayerDead raised at that respawn
};

TEST_F(PlayerHealthTest, FreeLiveCounterCyclesThroughTheStoreAndRaisesPlayerDead) {
  // A counter above zero loses one; at zero or below the event is raised and the counter refilled
  // to 2. From 1 the log shows 1, 0, 2, 1, 0 while the store holds 0, 2, 1, 0, 2, with the event
  // at the second and fifth respawn. An absent key counts as 0, so it raises at once, as does -3.
  const FreeLiveCase cases[] = {
      {"first launch wrote 1", 1, {1, 0, 2, 1, 0}, {0, 2, 1, 0, 2}, {false, true, false, false, true}},
      {"key absent", std::nullopt, {0, 2, 1}, {2, 1, 0}, {true, false, false}},
      {"negative", -3, {-3, 2}, {2, 1}, {true, false}},
  };
  for (const FreeLiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    RespawnRig rig({}, c.stored);
    EXPECT_EQ(stateOf<int>(*rig.health, "freeLive"), c.stored.value_or(0));
    int raised = 0;
    // Tied to this rig's health component. The event is not cleared between cases, but a
    // subscriber whose owner is gone is skipped, so an earlier case's counter is not touched.
    PlayerHealth::PlayerDead.add(*rig.health, [&] { ++raised; });
    for (std::size_t i = 0; i < c.logged.size(); ++i) {
      const int before = raised;
      rig.health->Die();
      // Waits for the protection to end and not just for the respawn, as a death before that would
      // be ignored.
      ASSERT_GT(rig.framesUntil([&] { return !rig.health->isPlayerDie; }), 0);
      EXPECT_EQ(lastFreeLiveLine(rig.log()), "freeLive is = " + std::to_string(c.logged[i])) << "respawn " << i;
      EXPECT_EQ(rig.prefs().getInt("freeLiveAdvertising"), c.storedAfter[i]) << "respawn " << i;
      EXPECT_EQ(stateOf<int>(*rig.health, "freeLive"), c.storedAfter[i]) << "respawn " << i;
      EXPECT_EQ(raised - before, c.raised[i] ? 1 : 0) << "respawn " << i;
    }
    EXPECT_EQ(rig.log().count("die"), int(c.logged.size()));
  }
}

TEST_F(PlayerHealthTest, PlayerDeadSubscribersRunBeforeThePlayerIsMovedAndInOrder) {
  // A stored 0 makes the very first respawn raise the event.
  RespawnRig rig({}, 0);
  rig.teleport({-6, 1.2f, 5});
  rig.run(0.2);
  const Vec3 deathPlace = rig.player->position();
  std::vector<std::string> calls;
  Vec3 placeAtRaise{0};
  // A start value that the store never gives here, so a subscriber that didn't run would be
  // noticed.
  int storedAtRaise = -1;
  PlayerHealth::PlayerDead.add(*rig.health, [&] {
    calls.push_back("first");
    placeAtRaise = rig.player->position();
    storedAtRaise = rig.prefs().getInt("freeLiveAdvertising");
  });
  // Has no owner to end it, so it is removed by its token at the end, before the captured list
  // goes away.
  const auto second = PlayerHealth::PlayerDead.add([&] { calls.push_back("second"); });
  rig.health->Die();
  rig.framesUntil([&] { return rig.health->isLiveActive; });
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  expectNear(placeAtRaise, deathPlace);
  // The refill to 2 is already stored when the subscribers run.
  EXPECT_EQ(storedAtRaise, 2);
  EXPECT_TRUE(PlayerHealth::PlayerDead.remove(second));
}

TEST_F(PlayerHealthTest, TheCounterIsSavedAtEveryRespawn) {
  // The process id keeps test runs at the same time from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vl-respawn-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The inner block ends the rig before its directory is removed.
    RespawnRig rig({}, 1, dir);
    for (int expected : {0, 2}) {  // one life taken, then the event's refill
      rig.health->Die();
      rig.framesUntil([&] { return !rig.health->isPlayerDie; });
      Log log;
      log.setEcho(false);
      // A fresh store reads the file while the rig is still alive, so the value must have been
      // saved at the respawn and not at shutdown.
      PrefStore other(PrefStoreDef{.dir = dir}, log);
      EXPECT_EQ(other.getInt("freeLiveAdvertising"), expected) << "another reader of the file sees the saved value";
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(PlayerHealthTest, PauseHoldsTheShakeTheRespawnAndTheProtection) {
  RespawnRig rig;
  rig.run(0.2);
  rig.health->Die();
  rig.run(0.5);
  const float shakeLeft = rig.shake->shakeDuration;
  rig.setTimeScale(0);
  // Ten seconds with the time scale at zero, far longer than any of the waits, must use up none of
  // them.
  rig.run(10);
  EXPECT_EQ(rig.shake->shakeDuration, shakeLeft);
  EXPECT_FALSE(rig.health->isLiveActive);
  EXPECT_TRUE(rig.deathCanvas->activeSelf());
  rig.setTimeScale(1);
  // 0.5 s took 25 of the 70 frames before the pause, which leaves 45.
  EXPECT_EQ(rig.framesUntil([&] { return rig.health->isLiveActive; }), 45) << "the 0.9 s left";

  rig.setTimeScale(0);
  rig.run(10);
  EXPECT_TRUE(rig.health->isPlayerDie);
  EXPECT_TRUE(rig.respawnCanvas->activeSelf());
  rig.setTimeScale(1);
  const int free = rig.framesUntil([&] { return !rig.health->isPlayerDie; });
  // 0.3 s are 15 frames; one more is accepted here.
  EXPECT_GE(free, 15);
  EXPECT_LE(free, 16);
}

TEST(DeadEventListTest, SubscribersInOrderRemovedOnesAndGoneOwnersSkipped) {
  test::GameWorld w;
  test::registerRespawnTestTypes();
  w.scene->beginBuild();
  Object* owner = w.scene->createObject("Owner");
  auto* ownerComponent = owner->addComponent<NoticeController>();
  w.scene->endBuild({owner});

  DeadEventList event;
  std::vector<int> calls;
  DeadEventList::Token third = 0;
  event.add([&] { calls.push_back(1); });
  // Changes the list while it is being raised. `third` is captured by reference because its token
  // exists only after the later `add`.
  const auto second = event.add([&] {
    calls.push_back(2);
    event.remove(third);                     // removed while raised: not called
    event.add([&] { calls.push_back(9); });  // added while raised: from the next raise
  });
  third = event.add([&] { calls.push_back(3); });
  event.add(*ownerComponent, [&] { calls.push_back(4); });
  EXPECT_EQ(event.size(), 4u);

  event.raise();
  // 3 was removed before its turn and 9 was added too late for this raise, so 1, 2 and 4 are left.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));

  calls.clear();
  EXPECT_TRUE(event.remove(second));
  EXPECT_FALSE(event.remove(second));
  w.scene->destroyImmediate(owner);
  // After the first raise the list holds 1, 2, 4 and 9. Removing the second and destroying the
  // owner of 4 leaves two, and the lost owner counts at once, without another raise.
  EXPECT_EQ(event.size(), 2u);
  event.raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 9}));
}

}  // namespace
}  // namespace vl
