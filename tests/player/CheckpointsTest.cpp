// Checkpoints: the start at the object tagged "StartPosition" with its
// parent's facing, volumes taken on the player's first entry, the most
// recently taken one current, and respawns there with the z angle dropped and
// the pitch level.

#include <gtest/gtest.h>

#include "RespawnRig.hpp"

namespace vl {
namespace {

using test::expectNear;
using test::expectSameFacing;
using test::RespawnRig;
using test::stateOf;

// The facing a checkpoint is expected to give: that of the spawn point's parent, not of the spawn
// point itself, without its z angle. The spawn point must have a parent.
Vec3 droppedZ(const Object& spawn) {
  Vec3 e = spawn.parent()->eulerAngles();
  return {e.x, e.y, 0};
}

// Kills the player and runs frames until the respawn, so callers can check the place and facing
// right away. Protection may still be on at that point. A failed `ASSERT` returns from this helper
// only; the calling test goes on.
void dieAndRespawn(RespawnRig& rig) {
  rig.health->Die();
  ASSERT_GT(rig.framesUntil([&] { return rig.health->isLiveActive; }), 0);
}

TEST(CheckpointsTest, SceneStartPutsThePlayerAtTheStartFacingAsItsParent) {
  RespawnRig rig;  // one frame run
  const Vec3 at = RespawnRig::kStartPosition;
  EXPECT_FLOAT_EQ(rig.player->position().x, at.x);
  EXPECT_FLOAT_EQ(rig.player->position().z, at.z);
  EXPECT_NEAR(rig.player->position().y, at.y, 0.05f) << "the capsule started there and fell for one step";
  const Vec3 facing = rig.startParent->eulerAngles();
  // Unlike checkpoints, the start doesn't drop the z angle, so the tests of the start compare with
  // the parent's full angles and not with `droppedZ`.
  EXPECT_NEAR(facing.z, RespawnRig::kStartFacing.z, 1e-3f) << "the start keeps its z angle";
  expectNear(rig.look->TheHorizontalVector, facing);
  expectNear(rig.look->TheVerticalVector, Vec3(0));
  expectSameFacing(rig.player->eulerAngles(), facing);
  // The current checkpoint is held as a reference to the spawn object, next to a separate
  // horizontal and vertical facing.
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), rig.start);
  expectNear(stateOf<Vec3>(*rig.checkpoints, "CurrentCheckpointRotationX"), facing);
  expectNear(stateOf<Vec3>(*rig.checkpoints, "CurrentCheckpointRotationY"), Vec3(0));
}

TEST(CheckpointsTest, DeathBeforeAnyCheckpointReturnsToTheStartLookingLevel) {
  RespawnRig rig;
  // Moves the player away and turns the look both ways, so that coming back to the start values
  // can be told from never having left them.
  rig.teleport({-8, 1.2f, 6});
  rig.look->TheVerticalVector = {40, 0, 0};
  rig.look->TheHorizontalVector = {0, 200, 0};
  dieAndRespawn(rig);
  expectNear(rig.player->position(), RespawnRig::kStartPosition, 1e-5f);
  expectNear(rig.look->TheHorizontalVector, rig.startParent->eulerAngles());
  expectNear(rig.look->TheVerticalVector, Vec3(0));
}

TEST(CheckpointsTest, FirstEntryTakesTheVolumeAndShowsTheNotice) {
  Object* a = nullptr;
  // The callback adds objects while the rig sets up its scene; the pointer is passed out through
  // the captured local for use afterwards.
  RespawnRig rig([&](RespawnRig& r) { a = r.addCheckpoint("A", {20, 1.2f, 0}, {5, 45, 25}); });
  // The entry has been handled by the time `teleport` returns, as the next check reads the new
  // checkpoint.
  rig.teleport(a->position());
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), a);
  expectNear(stateOf<Vec3>(*rig.checkpoints, "CurrentCheckpointRotationX"), droppedZ(*a));
  // The z angle is dropped only from the stored facing; the parent object keeps its 25 degrees.
  EXPECT_NEAR(a->parent()->eulerAngles().z, 25, 1e-3f);
  EXPECT_TRUE(rig.checkpointCanvas->activeSelf());
  EXPECT_EQ(rig.notices->runningRoutines("PlayCheckpointAnimation"), 1);

  // Leaves the volume, so that going back is a new entry, and waits until the notice has gone.
  rig.teleport({30, 1.2f, 0});
  rig.run(2.1);
  EXPECT_FALSE(rig.checkpointCanvas->activeSelf());
  rig.teleport(a->position());  // a taken volume: nothing
  EXPECT_FALSE(rig.checkpointCanvas->activeSelf());
  EXPECT_EQ(rig.notices->runningRoutines("PlayCheckpointAnimation"), 0);

  // A pitch that the respawn has to level again.
  rig.look->TheVerticalVector = {-35, 0, 0};
  dieAndRespawn(rig);
  expectNear(rig.player->position(), a->position(), 1e-5f);
  expectNear(rig.look->TheHorizontalVector, droppedZ(*a));
  expectNear(rig.look->TheVerticalVector, Vec3(0));
}

TEST(CheckpointsTest, TheMostRecentlyTakenVolumeIsCurrent) {
  Object *a = nullptr, *b = nullptr;
  RespawnRig rig([&](RespawnRig& r) {
    a = r.addCheckpoint("A", {20, 1.2f, 0}, {0, 90, 0});
    b = r.addCheckpoint("B", {40, 1.2f, 0}, {0, 180, 10});
  });
  // B is taken first although it was added second, so what counts is the order of taking and not
  // the order in the scene.
  rig.teleport(b->position());  // the later one first
  rig.teleport({30, 1.2f, 0});
  rig.teleport(a->position());  // then the earlier, untaken one
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), a);
  // Steps out between the two volumes, so that the return to B really is an entry.
  rig.teleport({30, 1.2f, 0});
  rig.teleport(b->position());  // taken: stays as it is
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), a);
  dieAndRespawn(rig);
  expectNear(rig.player->position(), a->position(), 1e-5f);
  expectNear(rig.look->TheHorizontalVector, droppedZ(*a));
}

TEST(CheckpointsTest, OnlyThePlayerTakesAVolume) {
  Object* a = nullptr;
  BoxCollider* crate = nullptr;
  RespawnRig rig([&](RespawnRig& r) {
    a = r.addCheckpoint("A", {20, 1.2f, 0}, {0, 90, 0});
    Object* o = r.scene->createObject("Crate");
    o->setPosition({20, 5, 0});
    crate = o->addComponent<BoxCollider>();
  });
  // Calls the handler directly with the crate's collider, so the result doesn't depend on the
  // physics reporting a contact.
  a->getComponent<CheckpointTrigger>()->onTriggerEnter(*crate);
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), rig.start);
  EXPECT_FALSE(rig.checkpointCanvas->activeSelf());
  // The crate's entry must not have used up the volume: the player's first entry still takes it.
  rig.teleport(a->position());  // still untaken
  EXPECT_EQ(stateOf<Ref<Object>>(*rig.checkpoints, "CurrentCheckpointPosition").get(), a);
}

TEST(CheckpointsTest, ASpawnPointThatMovedIsFollowed) {
  Object* a = nullptr;
  RespawnRig rig([&](RespawnRig& r) { a = r.addCheckpoint("A", {20, 1.2f, 0}, {0, 90, 0}); });
  rig.teleport(a->position());
  rig.teleport({30, 1.2f, 0});
  // Moved after it was taken. The respawn has to read the spawn point's position at that moment; a
  // position stored on entry would give z 0 instead of 7.
  a->setPosition({20, 1.2f, 7});
  dieAndRespawn(rig);
  expectNear(rig.player->position(), {20, 1.2f, 7}, 1e-5f);
}

}  // namespace
}  // namespace vl
