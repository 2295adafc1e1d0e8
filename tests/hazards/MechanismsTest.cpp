// Moving mechanisms: spinning, patrolling, swinging, driving and gliding
// objects, in scaled game time (the pendulum per physics step).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ExpectVec.hpp"
#include "HazardWorld.hpp"
#include "hazards/LerpTransformObject.hpp"
#include "hazards/PendulumTrap.hpp"
#include "hazards/Rotator.hpp"
#include "hazards/TruckMoving.hpp"
#include "hazards/WaypointController.hpp"

namespace vl::test {
namespace {

// Runs one moving component at a time for a set number of frames and compares its position,
// rotation or registered state with values worked out from a 0.02 s frame. Nothing moves between
// calls to frames, so a test sets its object up, runs frames and only then reads. Patrol and Swing
// each hold a world with their component for the waypoint and pendulum tests, while the other
// tests use HazardWorld directly. Rotations are compared by the size of the turn between them, in
// degrees, which avoids comparing Euler angles axis by axis.
float angleDegrees(Quat a, Quat b) { return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b))); }

TEST(RotatorTest, TurnsAboutItsOwnAxesFlagByFlag) {
  struct Case {
    const char* name;
    bool fx, fy, fz, rx, ry, rz;
    Quat perFrame;  // one frame's turn at 90 degrees per second and 0.02 s
  };
  const float step = 90 * 0.02f;
  auto about = [](Vec3 axis, float deg) { return glm::angleAxis(glm::radians(deg), axis); };
  // A reverse flag is the same axis with a negative angle. The order of the factors matters where
  // two axes are on, since turns about different axes do not commute.
  const Case cases[] = {
      {"ForwardZ", false, false, true, false, false, false, about({0, 0, 1}, step)},
      {"ReverseX", false, false, false, true, false, false, about({1, 0, 0}, -step)},
      {"ForwardY and ReverseY cancel", false, true, false, false, true, false, identityQuat()},
      {"ForwardX then ForwardY", true, true, false, false, false, false,
       about({1, 0, 0}, step) * about({0, 1, 0}, step)},
      {"ForwardZ then ReverseX", false, false, true, true, false, false,
       about({0, 0, 1}, step) * about({1, 0, 0}, -step)},
  };
  for (const Case& c : cases) {
    HazardWorld w;
    // A start turned 30 degrees about y makes the object's own x and z axes differ from the
    // world's, so turning about world axes would fail.
    const Quat start = quatFromEuler({0, 30, 0});
    Rotator* r = w.add<Rotator>("Spinner", {0, 0, 0}, [&](Rotator& r) {
      r.speed = 90;
      r.ForwardX = c.fx, r.ForwardY = c.fy, r.ForwardZ = c.fz;
      r.ReverseX = c.rx, r.ReverseY = c.ry, r.ReverseZ = c.rz;
    });
    r->object().setRotation(start);
    w.frames(50);
    Quat want = start;
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the world's. Fifty turns of 1.8 degrees make 90.
    for (int i = 0; i < 50; ++i) want = want * c.perFrame;
    EXPECT_LT(angleDegrees(r->object().rotation(), want), 0.05f) << c.name;
  }
}

TEST(RotatorTest, AQuarterTurnPerSecondOfGameTime) {
  HazardWorld w;
  Rotator* r = w.add<Rotator>("Spinner", {0, 0, 0}, [](Rotator& r) {
    r.speed = 90;
    r.ForwardZ = true;
  });
  w.frames(50);
  EXPECT_NEAR(r->object().eulerAngles().z, 90, 0.05f);
  w.time().setTimeScale(0.05f);  // slow motion: a twentieth
  // Fifty frames are now 0.05 s of game time: 90 × 0.05 = 4.5 degrees more.
  w.frames(50);
  EXPECT_NEAR(r->object().eulerAngles().z, 94.5f, 0.05f);
  w.time().setTimeScale(0);  // pause
  w.frames(50);
  EXPECT_NEAR(r->object().eulerAngles().z, 94.5f, 0.05f);
}

// The waypoint objects are made before the controller, whose setup stores references to them
// before it wakes.
struct Patrol {
  HazardWorld w;
  std::vector<Object*> points;
  WaypointController* ctl = nullptr;

  explicit Patrol(const std::vector<Vec3>& at, Vec3 start = {0, 0, 0}, float speed = 5) {
    for (std::size_t i = 0; i < at.size(); ++i) points.push_back(w.point("Waypoint" + std::to_string(i), at[i]));
    ctl = w.add<WaypointController>("Guard", start, [&](WaypointController& c) {
      for (Object* p : points) c.waypoints.emplace_back(p);
      c.movementSpeed = speed;
    });
  }
  int target() const { return stateOf<int>(*ctl, "targetWaypointIndex"); }
  Vec3 position() const { return ctl->object().position(); }
};

TEST(WaypointControllerTest, VisitsTheLoopInOrderAndStartsOver) {
  Patrol p({{10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  EXPECT_EQ(stateOf<int>(*p.ctl, "lastWaypointIndex"), 0) << "set at start";
  std::vector<int> visits;
  for (int frame = 0; frame < 700; ++frame) {
    p.w.frames(1);
    // Notes the target only when it changes, so the list holds the order of visits and not one
    // entry per frame.
    if (visits.empty() || visits.back() != p.target()) visits.push_back(p.target());
    if (frame == 0) {
      EXPECT_EQ(stateOf<int>(*p.ctl, "lastWaypointIndex"), 2);
    }
  }
  // 5 units/s over 40 units of loop: 8 s a lap, so 14 s go round nearly twice.
  const std::vector<int> want{0, 1, 2, 0, 1, 2, 0};
  // 700 frames at 0.1 units make 70. The guard starts at the origin, so its legs are 10, 10, 10,
  // then the diagonal of about 14.1 back to the first waypoint, then 10 and 10. The target thus
  // changes near 10, 20, 30, 44, 54 and 64 units, and next near 78.
  EXPECT_EQ(visits, want);
  // Well along the second side, it has turned to face where it goes.
  Patrol q({{10, 0, 0}, {10, 0, 40}});
  q.w.frames(250);
  // The small x allows for a corner turned slightly before the waypoint. A dot product above 0.999
  // means within about 2.6 degrees.
  EXPECT_GT(glm::dot(q.ctl->object().forward(), glm::normalize(Vec3(0.1f, 0, 40 - q.position().z))), 0.999f);
  // 5 s at 5 units/s is 25 units: 10 to the first waypoint and 15 along the second side.
  EXPECT_NEAR(q.position().z, 15, 0.2f);
}

TEST(WaypointControllerTest, MovesAtMostOneStepAFrameAndNeverPastTheTarget) {
  Patrol p({{1, 0, 0}}, {0, 0, 0}, 5);
  p.w.frames(1);
  EXPECT_NEAR(p.position().x, 0.1f, 1e-5f);
  // Unclamped, 21 steps of 0.1 would end at 2.1, well past the waypoint at 1.
  p.w.frames(20);
  expectNear(p.position(), {1, 0, 0}, 1e-6f);
  p.w.frames(20);  // one waypoint: it stays there, choosing it again every frame
  expectNear(p.position(), {1, 0, 0}, 1e-6f);
  EXPECT_EQ(p.target(), 0);
}

TEST(WaypointControllerTest, AWaypointAtTheStartIsPassedOverOnTheFirstFrame) {
  Patrol p({{0.05f, 0, 0}, {0, 0, 5}});
  p.w.frames(1);
  EXPECT_EQ(p.target(), 1);
  // A full 0.1 step along z shows that switching the target cost no frame.
  EXPECT_NEAR(p.position().z, 0.1f, 1e-3f) << "heading for the second already";
}

TEST(WaypointControllerTest, WithoutWaypointsItLogsOnceAndStaysPut) {
  for (bool withEmptySlot : {false, true}) {
    HazardWorld w;
    auto* ctl = w.add<WaypointController>("Guard", {1, 2, 3}, [&](WaypointController& c) {
      // One empty slot is enough to stop it, even though the other waypoint is valid.
      if (withEmptySlot) c.waypoints = {Ref<Object>(w.point("A", {5, 0, 0})), Ref<Object>()};
    });
    w.frames(10);
    // One error after ten frames: the check does not report again every frame.
    EXPECT_EQ(w.errors(), 1);
    EXPECT_EQ(w.log().lines().back().text,
              "/Guard WaypointController.waypoints: is required: give it at least one item; WaypointController does "
              "nothing");
    expectNear(ctl->object().position(), {1, 2, 3}, 0);
  }
}

// Runs the pendulum on every physics step and records the steps of each phase.
struct Swing {
  HazardWorld w;
  PendulumTrap* trap = nullptr;

  explicit Swing(float timer = 0, float speed = 1) {
    trap = w.add<PendulumTrap>("Pendulum", {0, 5, 0}, [&](PendulumTrap& p) {
      p.timer = timer;
      p.speed = speed;
    });
  }
  int phase() const { return stateOf<int>(*trap, "phase"); }
  /// The angle turned about z since the start, unwrapped (a slow-motion swing passes 180).
  float roll() {
    float z = trap->object().eulerAngles().z;
    // Brings the change into -180 to 180, so a wrap from 350 to 10 counts as +20 and not -340.
    // Calls must come often enough that the angle moves less than half a turn between them; a
    // second call in the same frame adds 0.
    float d = std::remainder(z - lastZ_, 360.f);
    lastZ_ = z;
    total_ += d;
    return total_;
  }
  float lastZ_ = 0, total_ = 0;
  /// Steps spent in each phase over `phases` phase changes, and the widest swing each way.
  std::vector<int> phaseLengths(int phases, float* widest = nullptr, float* narrowest = nullptr) {
    // The last entry is the phase now running, so the loop ends when `phases` changes have opened
    // one entry more than was asked for. With phases = 1, the list reaches {n, 1} and is returned
    // as {n}.
    std::vector<int> lengths{0};
    int last = phase();
    float hi = 0, lo = 0;
    while (int(lengths.size()) <= phases) {
      // Counting a frame as a step holds only while one frame's scaled time equals the fixed step.
      w.frames(1);
      hi = std::max(hi, roll());
      lo = std::min(lo, roll());
      if (phase() != last) {
        last = phase();
        lengths.push_back(0);
      }
      // Comes after the check for a change, so the step that changes the phase is counted in the
      // new one.
      ++lengths.back();
    }
    // Drops the entry just opened, which holds only its first step.
    lengths.pop_back();
    if (widest) *widest = hi;
    if (narrowest) *narrowest = lo;
    return lengths;
  }
};

TEST(PendulumTrapTest, PhasesOfFiftyOneStepsAtTheNormalFixedStep) {
  Swing s(0, 1);
  float hi = 0, lo = 0;
  std::vector<int> lengths = s.phaseLengths(5, &hi, &lo);
  // The step that starts a phase belongs to it; the very first phase has none.
  EXPECT_EQ(lengths, (std::vector<int>{50, 51, 51, 51, 51}));
  EXPECT_NEAR(hi, 24.5f, 0.01f) << "about 25 degrees out per unit of speed";
  // The short first phase leaves the swing a degree off its start.
  EXPECT_NEAR(lo, -26.5f, 0.01f);
}

TEST(PendulumTrapTest, ASceneTimerOfAHalfStartsHalfwayThroughTheFirstPhase) {
  Swing s(0.5f, 2);
  // Half of the 50 steps of a first phase from timer 0; the doubled speed leaves the phase length
  // alone.
  EXPECT_EQ(s.phaseLengths(1).front(), 25);
}

TEST(PendulumTrapTest, SlowMotionGivesAThousandStepsAPhaseAndATwentyTimesWiderSwing) {
  Swing normal(0, 1);
  float normalHi = 0;
  normal.phaseLengths(1, &normalHi);

  Swing slow(0, 1);
  slow.w.time().setTimeScale(0.05f);
  // A 0.02 s frame scaled by 0.05 is 0.001 s, so each frame still runs one physics step and the
  // counts stay in steps.
  slow.w.time().setFixedDeltaTime(0.001f);
  float hi = 0, lo = 0;
  std::vector<int> lengths = slow.phaseLengths(3, &hi, &lo);
  EXPECT_EQ(lengths, (std::vector<int>{1000, 1001, 1001})) << "as at 0.02 s: the first phase is a step short";
  EXPECT_NEAR(hi / normalHi, 20, 0.5f);
  EXPECT_LT(lo, -hi * 0.9f) << "the way back and out the other side";
}

TEST(TruckMovingTest, DrivesAlongItsOwnNegativeXAxis) {
  HazardWorld w;
  auto* truck = w.add<TruckMoving>("Truck", {0, 0, 0}, [](TruckMoving&) {});
  truck->object().setEulerAngles({0, 90, 0});  // its −x is the world's +z
  w.frames(50);
  // 50 frames are 1 s, so the default speed is 10 units/s.
  expectNear(truck->object().position(), {0, 0, 10}, 1e-3f);
}

TEST(LerpTransformObjectTest, ClosesAFixedFractionOfWhatIsLeftEachFrame) {
  HazardWorld w;
  Object* target = w.point("Target", {10, 0, 0});
  auto* glide = w.add<LerpTransformObject>("Glider", {0, 0, 0}, [&](LerpTransformObject& l) {
    // Both fields are set by their registered names inside the setup callback, so they are in
    // place before the component wakes.
    l.type().field("myTargetPosition")->set(l, Value(Ref<Object>(target)));
    l.type().field("speed")->set(l, Value(5.f));
  });
  std::vector<float> left;
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    left.push_back(10 - glide->object().position().x);
  }
  // t = 5 × 0.02 = 0.1 of the remaining distance every frame.
  EXPECT_NEAR(left[0], 9, 1e-4f);
  // Each frame leaves nine tenths of the gap: 10, 9, 8.1, 7.29. The steps shrink, so it nears the
  // target without overshooting.
  EXPECT_NEAR(left[1], 8.1f, 1e-4f);
  EXPECT_NEAR(left[2], 7.29f, 1e-4f);

  HazardWorld lost;
  auto* alone = lost.add<LerpTransformObject>("Glider", {1, 1, 1}, [](LerpTransformObject&) {});
  lost.frames(5);
  EXPECT_EQ(lost.errors(), 1);
  EXPECT_EQ(lost.log().lines().back().text,
            "/Glider LerpTransformObject.myTargetPosition: is required: give it an object (\"#id\" or \"/Path\"); "
            "LerpTransformObject does nothing");
  // The tolerance is 0: without a target it must not move at all.
  expectNear(alone->object().position(), {1, 1, 1}, 0);
}

}  // namespace
}  // namespace vl::test
