// In-level notices: hidden at scene start, the timed ones hidden after their
// own wait in scaled game time, the others until something hides them.

#include <gtest/gtest.h>

#include "RespawnRig.hpp"

namespace vl {
namespace {

// A NoticeController whose four canvases are plain child objects. The constructor never hides
// them, so a canvas that is inactive after its one frame was hidden by the controller. The tests
// start notices by method call or as named routines, step 0.02 s frames and look at which objects
// are active.
struct NoticeWorld {
  test::GameWorld w;
  NoticeController* notices = nullptr;
  Object *levelEnd = nullptr, *checkpoint = nullptr, *death = nullptr, *respawn = nullptr;

  NoticeWorld() {
    test::registerRespawnTestTypes();
    w.scene->beginBuild();
    Object* root = w.scene->createObject("Notices");
    notices = root->addComponent<NoticeController>();
    levelEnd = w.scene->createObject("LevelEnd", root);
    checkpoint = w.scene->createObject("Checkpoint", root);
    death = w.scene->createObject("Death", root);
    respawn = w.scene->createObject("Respawn", root);
    notices->Notice_LevelEndCanvas = levelEnd;
    notices->Notice_CheckpointCanvas = checkpoint;
    notices->Notice_DeathCanvas = death;
    notices->Notice_RespawnCanvas = respawn;
    w.scene->endBuild({root});
    w.frames(1);
  }
  // Stops and restarts scaled time directly, without a PauseController. Frames still run while it
  // is on, but waits in scaled time make no progress.
  void pause(bool on) {
    w.time().setTimeScale(on ? 0.f : 1.f);
    w.time().setFixedDeltaTime(on ? 0.f : 0.02f);
  }
};

TEST(NoticeControllerTest, AllNoticesAreHiddenAtSceneStart) {
  NoticeWorld n;
  for (Object* o : {n.levelEnd, n.checkpoint, n.death, n.respawn}) EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST(NoticeControllerTest, TwoCheckpointNoticesOneSecondApartEndTwoSecondsAfterTheFirst) {
  NoticeWorld n;
  ASSERT_TRUE(n.notices->startRoutine("PlayCheckpointAnimation"));
  EXPECT_TRUE(n.checkpoint->activeSelf());
  n.w.frames(50);
  // Started at 1 s while the first routine is still waiting; the two run side by side and neither
  // restarts the other.
  ASSERT_TRUE(n.notices->startRoutine("PlayCheckpointAnimation"));
  n.w.frames(49);  // 1.98 s
  EXPECT_TRUE(n.checkpoint->activeSelf());
  n.w.frames(2);  // 2.02 s
  EXPECT_FALSE(n.checkpoint->activeSelf());
  // The first routine has hidden the shared canvas, yet the second is still in its wait. Its end
  // at 3 s finds the canvas already hidden.
  EXPECT_EQ(n.notices->runningRoutines("PlayCheckpointAnimation"), 1);
  n.w.frames(51);  // 3.04 s: the second one ends
  EXPECT_FALSE(n.checkpoint->activeSelf());
  EXPECT_EQ(n.notices->runningRoutines("PlayCheckpointAnimation"), 0);
}

TEST(NoticeControllerTest, DeathNoticeLastsUntilTheRespawnNoticeWhichLasts1_5s) {
  NoticeWorld n;
  n.notices->PlayNotice_Death();
  // 4 s, twice as long as a checkpoint notice lasts, to show that the death notice has no wait of
  // its own.
  n.w.frames(200);
  EXPECT_TRUE(n.death->activeSelf());
  ASSERT_TRUE(n.notices->startRoutine("PlayNotice_Respawn"));
  // Checked before another frame runs: startRoutine carries out the routine up to its first wait,
  // so the swap of notices is immediate.
  EXPECT_FALSE(n.death->activeSelf());
  EXPECT_TRUE(n.respawn->activeSelf());
  n.w.frames(74);  // 1.48 s
  EXPECT_TRUE(n.respawn->activeSelf());
  // Brings the total to 76 frames, or 1.52 s, just past the 1.5 s wait.
  n.w.frames(2);
  EXPECT_FALSE(n.respawn->activeSelf());
  EXPECT_FALSE(n.death->activeSelf());
}

TEST(NoticeControllerTest, PauseHoldsTheTimedNoticesAndTheLevelEndNoticeStays) {
  NoticeWorld n;
  n.notices->startRoutine("PlayCheckpointAnimation");
  n.w.frames(50);
  n.pause(true);
  // 500 frames would be 10 s of running time; with the scale at 0 the notice stays at 1 s of its 2
  // s.
  n.w.frames(500);
  EXPECT_TRUE(n.checkpoint->activeSelf());
  n.pause(false);
  n.w.frames(49);  // 0.98 s of the checkpoint notice's second left
  EXPECT_TRUE(n.checkpoint->activeSelf());
  n.w.frames(2);
  EXPECT_FALSE(n.checkpoint->activeSelf());

  n.pause(true);
  // Showing the notice needs no game time, but its 1.5 s only begin to count after the pause,
  // hence the 76 frames further down.
  n.notices->startRoutine("PlayNotice_Respawn");  // shown while paused
  n.w.frames(500);
  EXPECT_TRUE(n.respawn->activeSelf());
  n.pause(false);
  n.w.frames(76);
  EXPECT_FALSE(n.respawn->activeSelf());
  n.notices->PlayNotice_LevelEnd();
  n.w.frames(500);
  EXPECT_TRUE(n.levelEnd->activeSelf());
}

TEST(NoticeControllerTest, ANewNoticeHidesTheOneThatIsUp) {
  // One place on the screen: "You died" never sits over a "Checkpoint".
  NoticeWorld n;
  // Joins the names of the active notices with "+", so two at once would read "Checkpoint+Death"
  // and fail a comparison with a single name.
  auto up = [&] {
    std::string shown;
    for (Object* o : {n.levelEnd, n.checkpoint, n.death, n.respawn})
      if (o->activeSelf()) shown += (shown.empty() ? "" : "+") + o->name();
    return shown;
  };
  n.notices->startRoutine("PlayCheckpointAnimation");
  n.w.frames(20);
  n.notices->PlayNotice_Death();
  EXPECT_EQ(up(), "Death");
  // Runs from 0.4 s to 1.8 s, still inside the first checkpoint notice's 2 s, so that its wait
  // runs out later, under other notices.
  n.w.frames(70);
  n.notices->startRoutine("PlayNotice_Respawn");
  EXPECT_EQ(up(), "Respawn");
  n.w.frames(10);
  n.notices->startRoutine("PlayCheckpointAnimation");
  EXPECT_EQ(up(), "Checkpoint");
  // The respawn notice began at 1.8 s and is due to end at 3.3 s; this runs to 3.4 s. Its end must
  // not hide the checkpoint notice that replaced it at 2 s.
  n.w.frames(70);  // the respawn notice's wait ends under it
  EXPECT_EQ(up(), "Checkpoint");
  n.notices->PlayNotice_LevelEnd();
  EXPECT_EQ(up(), "LevelEnd");
  // 4 s more, which takes in the end of the second checkpoint notice's wait at 4 s. That must
  // leave the level-end notice up.
  n.w.frames(200);
  EXPECT_EQ(up(), "LevelEnd");
}

}  // namespace
}  // namespace vl
