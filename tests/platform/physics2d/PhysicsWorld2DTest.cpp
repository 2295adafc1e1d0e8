/*
 * Tests that drive PhysicsWorld2D directly through body and collider handles, with no scene or
 * components. A test creates bodies, attaches shapes, calls step() and then reads contactEvents(),
 * which describes the latest step only and so has to be read before the next one. The helpers
 * build a standard floor and box, count events of one phase, and step up to the first contact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/core/check.hpp"
#include "platform/physics2d/PhysicsWorld2D.hpp"

namespace vl {
namespace {

constexpr float kStep = 0.02f;
// The two user values differ, so an event that swapped its sides would be noticed.
constexpr std::uint64_t kFloorUser = 100;
constexpr std::uint64_t kBoxUser = 200;

// A 20 m wide static floor whose top is at y = 0.
BodyId2D addFloor(PhysicsWorld2D& w) {
  BodyId2D floor = w.createBody({.type = BodyType2D::Static, .position = {0.f, -0.5f}, .user = kFloorUser});
  w.addBox(floor, {.size = {20.f, 1.f}});
  return floor;
}

BodyId2D addBox(PhysicsWorld2D& w, Vec2 at, std::uint64_t user = kBoxUser) {
  BodyId2D box = w.createBody({.position = at, .user = user});
  // The default shape is a 1 m square, so a box resting on the floor has its centre at y = 0.5.
  w.addBox(box, {});
  return box;
}

int countPhase(const PhysicsWorld2D& w, ContactPhase2D phase) {
  int n = 0;
  // The comparison adds 1 for a matching event and 0 otherwise.
  for (const ContactEvent2D& e : w.contactEvents()) n += e.phase == phase;
  return n;
}

// Steps until the first report arrives; returns the number of steps taken.
int stepUntilContact(PhysicsWorld2D& w, int maxSteps = 500) {
  // Counts from 1, so a contact in the very first step still passes the callers' "greater than 0"
  // check. On return the world holds the events of that step.
  for (int i = 1; i <= maxSteps; ++i) {
    w.step(kStep);
    if (!w.contactEvents().empty()) return i;
  }
  // No contact came within maxSteps, and the callers' check fails.
  return -1;
}

// Replaces the check handler with one that does nothing while a test breaks preconditions on
// purpose. The failed checks still throw std::logic_error, which is what the test looks for.
class PhysicsWorld2DChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = setCheckHandler([](const char*, int, const std::string&) {});
  }
  // Puts the previous handler back so that later tests do not run with the silent one.
  void TearDown() override { setCheckHandler(old_); }

 private:
  CheckHandler old_;
};

TEST(PhysicsWorld2D, FallingBoxEntersOnceThenStaysEveryStep) {
  PhysicsWorld2D w;
  BodyId2D floor = addFloor(w);
  BodyId2D box = addBox(w, {0.f, 3.f});

  ASSERT_GT(stepUntilContact(w), 0);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  // Refers into the world's own list, so it is read only before the next step().
  const ContactEvent2D& enter = w.contactEvents()[0];
  EXPECT_EQ(enter.phase, ContactPhase2D::Enter);
  EXPECT_EQ(enter.bodyA, floor);  // created first, so the smaller handle
  EXPECT_EQ(enter.bodyB, box);
  EXPECT_EQ(enter.userA, kFloorUser);
  EXPECT_EQ(enter.userB, kBoxUser);
  EXPECT_FALSE(enter.trigger);

  // Resting on the floor (asleep after a while): a stay on every step, nothing else.
  for (int i = 0; i < 200; ++i) {
    w.step(kStep);
    ASSERT_EQ(w.contactEvents().size(), 1u) << "step " << i;
    EXPECT_EQ(w.contactEvents()[0].phase, ContactPhase2D::Stay);
    EXPECT_EQ(w.contactEvents()[0].bodyB, box);
  }
  EXPECT_NEAR(w.position(box).y, 0.5f, 0.02f);
  EXPECT_NEAR(w.velocity(box).y, 0.f, 1e-3f);
}

TEST(PhysicsWorld2D, SeveralCollidersOfOnePairMakeOneReport) {
  PhysicsWorld2D w;
  addFloor(w);
  // Fixed rotation keeps the plank level. All three shapes reach 0.25 below its centre, so they
  // meet the floor together and could each have made a report.
  BodyId2D plank = w.createBody({.position = {0.f, 2.f}, .fixedRotation = true});
  w.addBox(plank, {.size = {0.5f, 0.5f}, .offset = {-1.f, 0.f}});
  w.addBox(plank, {.size = {0.5f, 0.5f}, .offset = {1.f, 0.f}});
  w.addCircle(plank, {.radius = 0.25f});

  ASSERT_GT(stepUntilContact(w), 0);
  for (int i = 0; i < 60; ++i) w.step(kStep);
  // One event in total and one stay among them: the pair is reported once, however many shapes
  // touch.
  EXPECT_EQ(w.contactEvents().size(), 1u);
  EXPECT_EQ(countPhase(w, ContactPhase2D::Stay), 1);
}

TEST(PhysicsWorld2D, KinematicBodyMovesByVelocityAndIsNotPushed) {
  PhysicsWorld2D w;
  BodyId2D platform = w.createBody({.type = BodyType2D::Kinematic, .position = {0.f, 0.f}, .velocity = {1.f, 0.f}});
  w.addBox(platform, {.size = {2.f, 0.5f}});
  // A heavy box dropped on it and another thrown at its side.
  BodyId2D dropped = w.createBody({.position = {0.f, 2.f}});
  w.addBox(dropped, {.density = 50.f});
  // With no gravity it flies level at the platform's side. The gap from -3.75 to -1 closes at 19
  // m/s, which takes about 8 steps.
  BodyId2D thrown = w.createBody({.position = {-4.f, 0.f}, .velocity = {20.f, 0.f}, .gravityScale = 0.f});
  w.addBox(thrown, {.size = {0.5f, 0.5f}, .density = 50.f});

  const int steps = 100;
  bool touched = false;
  for (int i = 0; i < steps; ++i) {
    w.step(kStep);
    // Remembers a contact from an earlier step, since the event list shows just the last one.
    // Without a touch the checks below would prove nothing about pushing.
    touched = touched || !w.contactEvents().empty();
  }
  EXPECT_TRUE(touched);
  // 100 steps of 0.02 s at 1 m/s make 2 m.
  EXPECT_NEAR(w.position(platform).x, steps * kStep * 1.f, 1e-4f);
  EXPECT_NEAR(w.position(platform).y, 0.f, 1e-6f);
  EXPECT_EQ(w.velocity(platform), Vec2(1.f, 0.f));
  EXPECT_EQ(w.mass(platform), 0.f);
  // Gravity, force and impulse leave it alone as well.
  w.applyForce(platform, {0.f, 1000.f});
  w.applyImpulse(platform, {0.f, 1000.f});
  w.step(kStep);
  EXPECT_EQ(w.velocity(platform), Vec2(1.f, 0.f));
}

TEST(PhysicsWorld2D, ForceActsOverOneStepImpulseAtOnce) {
  PhysicsWorld2D w({.gravity = {0.f, 0.f}});
  BodyId2D a = w.createBody({});
  w.addBox(a, {.size = {1.f, 1.f}, .density = 2.f});  // 2 kg
  ASSERT_FLOAT_EQ(w.mass(a), 2.f);

  // Forces added before a step add up and act for that step only: dv = F/m·dt.
  w.applyForce(a, {-20.f, 0.f});
  w.applyForce(a, {20.f, 0.f});
  w.applyForce(a, {10.f, 0.f});
  // The three forces sum to 10 N, so 2 kg gains 10 / 2 × 0.02 = 0.1 m/s.
  w.step(kStep);
  EXPECT_NEAR(w.velocity(a).x, 10.f / 2.f * kStep, 1e-6f);
  // No force was added since the last step, so the velocity stays at 0.1 instead of reaching 0.2.
  w.step(kStep);
  EXPECT_NEAR(w.velocity(a).x, 10.f / 2.f * kStep, 1e-6f);

  // An impulse changes the velocity before any step: dv = J/m.
  w.setVelocity(a, {0.f, 0.f});
  w.applyImpulse(a, {0.f, 10.f});
  // Read before stepping: 10 / 2 = 5 m/s is there at once. The step then moves the body 5 × 0.02 =
  // 0.1 m.
  EXPECT_NEAR(w.velocity(a).y, 5.f, 1e-6f);
  w.step(kStep);
  EXPECT_NEAR(w.velocity(a).y, 5.f, 1e-6f);
  EXPECT_NEAR(w.position(a).y, 5.f * kStep, 1e-5f);
}

TEST(PhysicsWorld2D, GravityScaleDampingAndGravityChange) {
  PhysicsWorld2D w;
  BodyId2D floating = w.createBody({.gravityScale = 0.f});
  w.addCircle(floating, {});
  BodyId2D falling = w.createBody({.position = {5.f, 0.f}});
  w.addCircle(falling, {});
  BodyId2D damped =
      w.createBody({.position = {10.f, 0.f}, .velocity = {4.f, 0.f}, .gravityScale = 0.f, .linearDamping = 1.f});
  w.addCircle(damped, {});

  // 50 steps are one second, so the falling circle reaches 9.81 m/s downwards.
  for (int i = 0; i < 50; ++i) w.step(kStep);
  EXPECT_EQ(w.position(floating), Vec2(0.f, 0.f));
  EXPECT_NEAR(w.velocity(falling).y, -9.81f, 1e-3f);
  // Damping of 1 for one second leaves about e^-1 of the speed, near 1.5 m/s, well under the limit
  // of 2.4.
  EXPECT_LT(w.velocity(damped).x, 4.f * 0.6f);
  EXPECT_GT(w.velocity(damped).x, 0.f);

  w.setGravity({0.f, 9.81f});
  EXPECT_EQ(w.gravity(), Vec2(0.f, 9.81f));
  for (int i = 0; i < 100; ++i) w.step(kStep);
  // Two seconds of reversed gravity add 19.62 to -9.81, which shows that the change reaches a body
  // already in motion.
  EXPECT_NEAR(w.velocity(falling).y, 9.81f, 1e-3f);
}

TEST(PhysicsWorld2D, PositionAngleAndVelocityWrite) {
  PhysicsWorld2D w({.gravity = {0.f, 0.f}});
  BodyId2D b = w.createBody({.angle = 30.f});
  w.addBox(b, {});
  EXPECT_NEAR(w.angle(b), 30.f, 1e-4f);
  w.setPosition(b, {3.f, 4.f});
  w.setAngle(b, 90.f);
  w.setVelocity(b, {1.f, -2.f});
  w.setAngularVelocity(b, 45.f);
  EXPECT_EQ(w.position(b), Vec2(3.f, 4.f));
  // One long step makes the sums easy: x is 3 + 1 × 0.5, y is 4 - 2 × 0.5, and the angle is 90 +
  // 45 × 0.5 = 112.5 degrees.
  w.step(0.5f);
  EXPECT_NEAR(w.position(b).x, 3.5f, 1e-5f);
  EXPECT_NEAR(w.position(b).y, 3.f, 1e-5f);
  EXPECT_NEAR(w.angle(b), 112.5f, 1e-3f);
  EXPECT_NEAR(w.angularVelocity(b), 45.f, 1e-3f);

  BodyId2D fixed = w.createBody({.fixedRotation = true});
  w.addBox(fixed, {});
  // The body accepts the call, but with fixed rotation the angle stays exactly 0.
  w.setAngularVelocity(fixed, 90.f);
  w.step(kStep);
  EXPECT_EQ(w.angle(fixed), 0.f);
}

TEST(PhysicsWorld2D, TriggerReportsOverlapAndPushesNothing) {
  PhysicsWorld2D w;
  BodyId2D zone = w.createBody({.type = BodyType2D::Static, .position = {0.f, 0.f}});
  w.addBox(zone, {.size = {4.f, 1.f}, .isTrigger = true});
  BodyId2D ball = w.createBody({.position = {0.f, 2.f}});
  w.addCircle(ball, {.radius = 0.25f});

  int enters = 0, stays = 0, exits = 0;
  for (int i = 0; i < 100; ++i) {
    w.step(kStep);
    for (const ContactEvent2D& e : w.contactEvents()) {
      EXPECT_TRUE(e.trigger);
      enters += e.phase == ContactPhase2D::Enter;
      stays += e.phase == ContactPhase2D::Stay;
      exits += e.phase == ContactPhase2D::Exit;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_GT(stays, 1);
  // The overlap ends once the centre is below -0.75, half the zone plus the radius, so -1 is past
  // the far side.
  EXPECT_LT(w.position(ball).y, -1.f);  // fell straight through
}

struct EndCase {
  const char* name;
  // Receives both handles, and a case uses the one it needs. It is called between two steps.
  std::function<void(PhysicsWorld2D&, BodyId2D box, ColliderId2D collider)> end;
};

TEST(PhysicsWorld2D, EndingATouchReportsExitOnce) {
  const EndCase cases[] = {
      {"destroy body", [](PhysicsWorld2D& w, BodyId2D box, ColliderId2D) { EXPECT_TRUE(w.destroyBody(box)); }},
      {"disable body", [](PhysicsWorld2D& w, BodyId2D box, ColliderId2D) { w.setEnabled(box, false); }},
      {"destroy collider", [](PhysicsWorld2D& w, BodyId2D, ColliderId2D c) { EXPECT_TRUE(w.destroyCollider(c)); }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld2D w;
    BodyId2D floor = addFloor(w);
    BodyId2D box = w.createBody({.position = {0.f, 1.f}, .user = kBoxUser});
    ColliderId2D collider = w.addBox(box, {});
    ASSERT_GT(stepUntilContact(w), 0);
    w.step(kStep);
    // Makes sure the touch is established before it is ended, so the exit below has an enter and a
    // stay before it.
    ASSERT_EQ(countPhase(w, ContactPhase2D::Stay), 1);

    c.end(w, box, collider);
    // The exit appears in the events of the next step, not when the touch is ended.
    w.step(kStep);
    ASSERT_EQ(w.contactEvents().size(), 1u);
    const ContactEvent2D& exit = w.contactEvents()[0];
    EXPECT_EQ(exit.phase, ContactPhase2D::Exit);
    EXPECT_EQ(exit.bodyA, floor);
    EXPECT_EQ(exit.bodyB, box);
    // The event still carries the handle and user value of the box, even in the case where its
    // body has been destroyed.
    EXPECT_EQ(exit.userB, kBoxUser);
    w.step(kStep);
    EXPECT_TRUE(w.contactEvents().empty());
  }
}

TEST_F(PhysicsWorld2DChecks, DestroyedHandleStaysInvalidWhenItsSlotIsReused) {
  PhysicsWorld2D w;
  BodyId2D old = addBox(w, {0.f, 0.f});
  EXPECT_TRUE(w.destroyBody(old));
  // Destroying a dead handle returns false, unlike the reads and writes further down, which throw.
  EXPECT_FALSE(w.destroyBody(old));
  EXPECT_FALSE(w.isValid(old));

  BodyId2D fresh = addBox(w, {0.f, 0.f}, 7);
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(w.isValid(fresh));
  EXPECT_FALSE(w.isValid(old));
  // A default-constructed handle names no body.
  EXPECT_FALSE(w.isValid(BodyId2D{}));
  EXPECT_EQ(w.bodyCount(), 1u);
  EXPECT_EQ(w.user(fresh), 7u);

  EXPECT_THROW(w.position(old), std::logic_error);
  EXPECT_THROW(w.applyForce(old, {1.f, 0.f}), std::logic_error);
  EXPECT_THROW(w.addBox(old, {}), std::logic_error);
  // A step must be longer than 0, and a box needs a positive size on both axes even when its body
  // is valid.
  EXPECT_THROW(w.step(0.f), std::logic_error);
  EXPECT_THROW(w.addBox(fresh, {.size = {0.f, 1.f}}), std::logic_error);
}

TEST(PhysicsWorld2D, SameInputsGiveTheSameResult) {
  auto run = [] {
    PhysicsWorld2D w;
    addFloor(w);
    std::vector<BodyId2D> boxes;
    // The x offsets cycle through 0, 0.3 and 0.6, so the stack topples unevenly. Boxes start 1.1 m
    // apart in height, which leaves 0.1 m between them and no overlap at the start.
    for (int i = 0; i < 10; ++i) boxes.push_back(addBox(w, {0.3f * float(i % 3), 1.f + 1.1f * float(i)}));
    std::vector<ContactEvent2D> all;
    for (int i = 0; i < 150; ++i) {
      w.step(kStep);
      // Gathered after every step because the next one replaces the list. Only the number of
      // events is compared between runs.
      all.insert(all.end(), w.contactEvents().begin(), w.contactEvents().end());
    }
    std::vector<float> state;
    for (BodyId2D b : boxes) state.insert(state.end(), {w.position(b).x, w.position(b).y, w.angle(b)});
    return std::pair(state, all.size());
  };
  auto first = run();
  auto second = run();
  // Compares the floats exactly, without a tolerance: x, y and angle of ten boxes, 30 values per
  // run.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace vl
