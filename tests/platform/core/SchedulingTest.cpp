#include <gtest/gtest.h>

#include "TestWorld.hpp"

namespace vl {
namespace {

// A notice-like component: a routine shows a flag for a while; a delayed call counts.
class Notice : public Component {
 public:
  int shown = 0;     // running "Show" routines that have not finished
  int finished = 0;  // "Show" routines that ran to the end
  int calls = 0;     // delayed "Ping" calls that ran
  int steps = 0;     // fixed steps seen
  float wait = 1.5f;

  Routine Show() {
    ++shown;
    co_await WaitSeconds{wait};
    --shown;
    ++finished;
  }
  Routine StopSelf() {
    co_await NextFrame{};
    stopAllRoutines();
    co_await NextFrame{};
    ++finished;  // never reached
  }
  void Ping() { ++calls; }
  void fixedUpdate() override { ++steps; }
  static void reflect(TypeBuilder<Notice>& t) {
    t.routine("Show", &Notice::Show).routine("StopSelf", &Notice::StopSelf).op("Ping", &Notice::Ping);
  }
};

struct Registered {
  Registered() { TypeRegistry::instance().add<Notice>("Notice"); }
} registered;

struct Fixture : ::testing::Test {
  test::TestWorld w;
  Object* obj = w.scene.createObject("Notices");
  Notice* n = obj->addComponent<Notice>();
};

using Routines = Fixture;

TEST_F(Routines, ByNameRunAtOnceToTheFirstWaitAndSideBySide) {
  ASSERT_TRUE(n->startRoutine("Show"));
  EXPECT_EQ(n->shown, 1);  // the first part ran inside the start call
  w.frames(60);            // 1 s
  ASSERT_TRUE(n->startRoutine("Show"));
  EXPECT_EQ(n->runningRoutines("Show"), 2);
  w.frames(31);  // 1.517 s after the first start
  EXPECT_EQ(n->finished, 1);
  w.frames(60);
  EXPECT_EQ(n->finished, 2);
  EXPECT_EQ(n->runningRoutines("Show"), 0);
  EXPECT_FALSE(n->startRoutine("NoSuchRoutine"));
  EXPECT_TRUE(w.log.contains("no routine named \"NoSuchRoutine\" on Notice of /Notices"));
}

TEST_F(Routines, WaitsCountScaledTime) {
  struct Case {
    float scale;
    int framesAt60;  // frames of 1/60 s real time
    bool done;
  };
  // 1.5 s of game time: 90 frames at scale 1, never at 0, 1800 frames at 0.05.
  for (Case c : {Case{1.f, 89, false}, Case{1.f, 91, true}, Case{0.f, 5000, false}, Case{0.05f, 1795, false},
                 Case{0.05f, 1805, true}}) {
    test::TestWorld world;
    Notice* note = world.scene.createObject("N")->addComponent<Notice>();
    world.time.setTimeScale(c.scale);
    note->startRoutine("Show");
    world.frames(c.framesAt60);
    EXPECT_EQ(note->finished == 1, c.done) << "scale " << c.scale << " frames " << c.framesAt60;
  }
}

TEST_F(Routines, HidingStopsRoutinesButNotDelayedCalls) {
  n->startRoutine("Show");
  n->invoke("Ping", 0.5f);
  obj->setActive(false);
  EXPECT_EQ(n->runningRoutines("Show"), 0);
  w.frames(60);
  EXPECT_EQ(n->finished, 0);
  EXPECT_EQ(n->calls, 1);                                                   // the delayed call survived the hiding
  EXPECT_FALSE(n->startRoutine("Show") && n->runningRoutines("Show") > 0);  // hidden objects run none
}

TEST_F(Routines, StopByNameSelfStopAndDestroyCancel) {
  n->startRoutine("Show");
  n->startRoutine("Show");
  n->stopRoutine("Show");
  EXPECT_EQ(n->runningRoutines("Show"), 0);
  n->startRoutine("StopSelf");
  w.frames(5);
  EXPECT_EQ(n->finished, 0);
  EXPECT_EQ(n->runningRoutines("StopSelf"), 0);

  n->invoke("Ping", 0.1f);
  n->cancelInvoke("Ping");
  n->invoke("Ping", 0.1f);
  EXPECT_TRUE(n->isInvoking("Ping"));
  n->startRoutine("Show");
  w.scene.destroy(obj);
  w.frames(120);
  EXPECT_EQ(w.scene.roots().size(), 0u);  // and nothing ran on the freed component (ASan would say)
}

TEST_F(Routines, DelayedCallsWaitScaledTimeAndNeverRunInTheSameFrame) {
  EXPECT_FALSE(n->invoke("NoSuchOp", 1.f));
  n->invoke("Ping", 0.f);
  EXPECT_EQ(n->calls, 0);
  w.frames(1);
  EXPECT_EQ(n->calls, 1);
  w.time.setTimeScale(0.f);
  n->invoke("Ping", 0.1f);
  w.frames(100);
  EXPECT_EQ(n->calls, 1);  // paused
  w.time.setTimeScale(1.f);
  w.frames(7);
  EXPECT_EQ(n->calls, 2);
}

TEST_F(Routines, DelaysOfWholeFramesFallDueOnTheirFrame) {
  // Float delays are a hair off their decimal value, and the game clock is a
  // sum of frame times: neither may push a call or a wait to the next frame.
  struct Case {
    double frame;
    float seconds;
    int frames;
  };
  const Case cases[] = {
      {0.02, 0.3f, 15}, {0.02, 1.4f, 70}, {0.02, 1.5f, 75}, {1.0 / 60, 0.1f, 6}, {1.0 / 60, 2.f, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.frame << " s a frame");
    w.frames(7, c.frame);  // the clock no longer a round number
    n->calls = n->finished = 0;
    n->wait = c.seconds;
    n->invoke("Ping", c.seconds);
    n->startRoutine("Show");
    w.frames(c.frames - 1, c.frame);
    EXPECT_EQ(n->calls, 0);
    EXPECT_EQ(n->finished, 0);
    w.frames(1, c.frame);
    EXPECT_EQ(n->calls, 1);
    EXPECT_EQ(n->finished, 1);
  }
}

TEST_F(Routines, FixedStepsPerFrameFollowTheTimeScaleAndStepLength) {
  struct Case {
    float scale, fixed;
    double frame;
    int frames, steps;
  };
  const Case cases[] = {
      {1.f, 0.02f, 0.02, 50, 50},      // one step a frame
      {1.f, 0.02f, 1.0 / 60, 60, 50},  // 50 steps a real second
      {1.f, 0.02f, 1.0 / 30, 30, 50},    {1.f, 0.02f, 1.0 / 144, 144, 50}, {0.f, 0.f, 0.02, 50, 0},  // paused
      {0.05f, 0.001f, 1.0 / 60, 60, 50},  // slow motion keeps 50 steps a real second
      {1.f, 0.02f, 1.0, 3, 48},           // a stall is capped at 0.33 s a frame
  };
  for (const Case& c : cases) {
    test::TestWorld world;
    Notice* note = world.scene.createObject("N")->addComponent<Notice>();
    world.time.setTimeScale(c.scale);
    world.time.setFixedDeltaTime(c.fixed);
    world.frames(c.frames, c.frame);
    EXPECT_NEAR(note->steps, c.steps, 1) << "scale " << c.scale << " fixed " << c.fixed << " frame " << c.frame;
  }
}

}  // namespace
}  // namespace vl
