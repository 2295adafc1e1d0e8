// Bodies in the world: forces, drag, kinematic bodies, colliders moved,
// added and removed while the world runs.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixtures.hpp"
#include "platform/core/check.hpp"

namespace vl {
namespace {

using test::addBox;
using test::addFloor;
using test::kDt;

struct Crate {
  BodyId body;
  ColliderId box;
};

Crate addCrate(PhysicsWorld& w, Vec3 at, BodyDef def = {}, Vec3 half = Vec3(0.5f)) {
  def.placement.position = at;
  Crate c;
  c.body = w.addBody(def);
  ColliderDef cd;
  cd.halfExtents = half;
  cd.placement.position = at;
  cd.body = c.body;
  c.box = w.addCollider(cd);
  return c;
}

void run(PhysicsWorld& w, int steps) {
  for (int i = 0; i < steps; ++i) w.step(kDt);
}

TEST(PhysicsWorldTest, CrateFallsAndRestsOnTheFloor) {
  PhysicsWorld w;
  addFloor(w);
  Crate c = addCrate(w, {0, 3, 0});
  run(w, 150);
  EXPECT_NEAR(w.placement(c.body).position.y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(w.velocity(c.body)), 0.05f);
  // Its collider's placement follows the body.
  EXPECT_NEAR(w.colliderPlacement(c.box).position.y, 0.5f, 0.02f);
}

struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step of 0.02 s, mass 2, amount 10 along x
};

TEST(PhysicsWorldTest, ForceModesChangeVelocityAsDocumented) {
  const ForceCase cases[] = {{ForceMode::Force, 10.f / 2.f * kDt},
                             {ForceMode::Acceleration, 10.f * kDt},
                             {ForceMode::Impulse, 10.f / 2.f},
                             {ForceMode::VelocityChange, 10.f}};
  for (const ForceCase& fc : cases) {
    PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
    Crate c = addCrate(w, {0, 0, 0}, BodyDef{.mass = 2.f, .angularDrag = 0});
    w.addForce(c.body, {10, 0, 0}, fc.mode);
    w.step(kDt);
    EXPECT_NEAR(w.velocity(c.body).x, fc.expectedSpeed, 1e-4f) << int(fc.mode);
    // A continuous force lasts one step only.
    w.step(kDt);
    EXPECT_NEAR(w.velocity(c.body).x, fc.expectedSpeed, 1e-4f) << int(fc.mode);
  }
}

TEST(PhysicsWorldTest, DragDecaysVelocityByOnePlusDragTimesDtEachStep) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}, .allowSleeping = false});
  Crate c = addCrate(w, {0, 0, 0}, BodyDef{.linearDrag = 3.f, .angularDrag = 2.f});
  w.setVelocity(c.body, {10, 0, 0});
  w.setAngularVelocity(c.body, {0, 4, 0});
  for (int n = 1; n <= 100; ++n) {
    w.step(kDt);
    float expected = 10.f / std::pow(1.f + 3.f * kDt, float(n));
    ASSERT_NEAR(w.velocity(c.body).x, expected, expected * 1e-4f) << n;
  }
  EXPECT_NEAR(w.angularVelocity(c.body).y, 4.f / std::pow(1.f + 2.f * kDt, 100.f), 1e-3f);
  // Water sets drag while a body is inside and puts it back on the way out.
  w.setLinearDrag(c.body, 0);
  float v = w.velocity(c.body).x;
  w.step(kDt);
  EXPECT_FLOAT_EQ(w.velocity(c.body).x, v);
}

TEST(PhysicsWorldTest, KinematicBodyIgnoresForcesAndCarriesWhatRestsOnIt) {
  PhysicsWorld w(WorldDef{.allowSleeping = false});
  Crate platform = addCrate(w, {0, 0, 0}, BodyDef{.isKinematic = true}, {3, 0.25f, 3});
  w.addForce(platform.body, {0, 1000, 0});
  w.addForce(platform.body, {0, 10, 0}, ForceMode::Impulse);
  w.setVelocity(platform.body, {0, 5, 0});
  Crate rider = addCrate(w, {0, 0.75f, 0});
  run(w, 25);
  EXPECT_NEAR(w.placement(platform.body).position.y, 0.f, 1e-5f);
  // Moved by code at 1 unit/s: it gets that velocity and friction takes the crate along.
  PhysicsPlacement p;
  for (int i = 1; i <= 100; ++i) {
    p.position.x = float(i) * kDt;
    w.setBodyPlacement(platform.body, p);
    w.step(kDt);
  }
  EXPECT_NEAR(w.velocity(platform.body).x, 1.f, 1e-3f);
  // Friction needs a moment to bring the crate up to speed.
  EXPECT_GT(w.placement(rider.body).position.x, 1.6f);
  EXPECT_LT(w.placement(rider.body).position.x, 2.05f);
  // Switching it to dynamic makes it fall.
  w.setKinematic(platform.body, false);
  run(w, 10);
  EXPECT_LT(w.placement(platform.body).position.y, -0.1f);
}

TEST(PhysicsWorldTest, StaticColliderMovedByCodeCarriesARestingCrate) {
  PhysicsWorld w;
  PhysicsPlacement p;
  p.position = {0, -0.25f, 0};
  ColliderId platform = addBox(w, p.position, {3, 0.25f, 3});
  Crate rider = addCrate(w, {0, 0.5f, 0});
  run(w, 150);  // long enough to fall asleep
  for (int i = 0; i < 100; ++i) {
    p.position.x += kDt;
    w.setColliderPlacement(platform, p);
    w.step(kDt);
  }
  EXPECT_GT(w.placement(rider.body).position.x, 1.6f);
  EXPECT_LT(w.placement(rider.body).position.x, 2.05f);
  // Once the platform has stopped and the crate with it, a teleport gives no velocity.
  run(w, 50);
  float x = w.placement(rider.body).position.x;
  p.position.x += 1.f;
  w.setColliderPlacement(platform, p, MoveMode::Teleport);
  run(w, 5);
  EXPECT_NEAR(w.placement(rider.body).position.x, x, 0.05f);
}

// The scene graph sends placements every frame; one that did not change (up to
// rounding) is not a move, so the floor stays static and the crate can sleep.
TEST(PhysicsWorldTest, UnchangedPlacementIsNotAMove) {
  PhysicsWorld w;
  PhysicsPlacement p;
  p.position = {0, -0.5f, 0};
  ColliderId floor = addBox(w, p.position, {5, 0.5f, 5});
  Crate c = addCrate(w, {0, 0.5f, 0});
  for (int i = 0; i < 200; ++i) {
    p.position.x = (i % 2) ? 1e-7f : 0.f;
    w.setColliderPlacement(floor, p);
    w.step(kDt);
  }
  EXPECT_TRUE(w.isSleeping(c.body));
  EXPECT_NEAR(w.placement(c.body).position.x, 0.f, 1e-4f);
}

TEST(PhysicsWorldTest, RemovingTheFloorDropsASleepingCrateAndANewBoxCatchesIt) {
  PhysicsWorld w;
  ColliderId floor = addFloor(w);
  Crate c = addCrate(w, {0, 0.5f, 0});
  run(w, 200);
  ASSERT_TRUE(w.isSleeping(c.body));
  w.removeCollider(floor);
  EXPECT_FALSE(w.contains(floor));
  run(w, 25);
  float y = w.placement(c.body).position.y;
  EXPECT_LT(y, 0.f);
  addBox(w, {0, y - 2.f, 0}, {3, 0.5f, 3});
  run(w, 100);
  EXPECT_NEAR(w.placement(c.body).position.y, y - 1.f, 0.05f);
}

TEST(PhysicsWorldTest, DisablingAColliderLetsBodiesThroughUntilEnabled) {
  PhysicsWorld w;
  ColliderId floor = addFloor(w);
  w.setColliderEnabled(floor, false);
  Crate c = addCrate(w, {0, 2, 0});
  run(w, 40);
  auto hit = w.raycast({0, 10, 0}, {0, -1, 0});
  EXPECT_TRUE(!hit || hit->collider != floor);
  EXPECT_LT(w.placement(c.body).position.y, 0.f);
  w.setColliderEnabled(floor, true);
  w.setBodyPlacement(c.body, PhysicsPlacement{.position = {0, 2, 0}});
  w.setVelocity(c.body, {0, 0, 0});
  run(w, 100);
  EXPECT_NEAR(w.placement(c.body).position.y, 0.5f, 0.02f);
}

TEST(PhysicsWorldTest, OffsetColliderSetsTheCentreOfMass) {
  // Pivot at the bottom, box centred 0.5 above it: it must fall flat, not tumble.
  PhysicsWorld w;
  addFloor(w);
  BodyDef bd;
  bd.placement.position = {0, 2, 0};
  BodyId body = w.addBody(bd);
  ColliderDef cd;
  cd.halfExtents = Vec3(0.5f);
  cd.center = {0, 0.5f, 0};
  cd.placement.position = bd.placement.position;
  cd.body = body;
  w.addCollider(cd);
  run(w, 150);
  PhysicsPlacement p = w.placement(body);
  EXPECT_NEAR(p.position.y, 0.f, 0.02f);
  EXPECT_NEAR(std::fabs(p.rotation.w), 1.f, 1e-3f);
}

TEST(PhysicsWorldTest, RemovedBodyLeavesItsCollidersStatic) {
  PhysicsWorld w;
  Crate c = addCrate(w, {0, 5, 0});
  run(w, 10);
  float y = w.placement(c.body).position.y;
  w.removeBody(c.body);
  EXPECT_FALSE(w.contains(c.body));
  ASSERT_TRUE(w.contains(c.box));
  EXPECT_FALSE(w.colliderBody(c.box).valid());
  run(w, 10);
  EXPECT_NEAR(w.colliderPlacement(c.box).position.y, y, 1e-4f);
}

TEST(PhysicsWorldTest, SameStepsGiveTheSameResult) {
  auto simulate = [] {
    PhysicsWorld w;
    addFloor(w);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 20; ++i)
      bodies.push_back(addCrate(w, {0.3f * float(i % 3), 1.f + 1.1f * float(i), 0.2f * float(i % 2)}).body);
    run(w, 200);
    std::vector<Vec3> out;
    for (BodyId b : bodies) out.push_back(w.placement(b).position);
    return out;
  };
  EXPECT_EQ(simulate(), simulate());
}

TEST(PhysicsWorldTest, MisuseIsCaught) {
  PhysicsWorld w;
  ColliderId floor = addFloor(w);
  w.removeCollider(floor);
  auto old = setCheckHandler([](const char*, int, const std::string&) {});
  EXPECT_THROW(w.removeCollider(floor), std::logic_error);
  EXPECT_THROW(w.addBody(BodyDef{.mass = 0}), std::logic_error);
  ColliderDef mesh;
  mesh.shape = ShapeKind::Mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 3};
  EXPECT_THROW(w.addCollider(mesh), std::logic_error);
  EXPECT_THROW(w.step(0), std::logic_error);
  setCheckHandler(old);
  // A new collider in the freed slot does not answer to the old id.
  ColliderId again = addFloor(w);
  EXPECT_EQ(again.index, floor.index);
  EXPECT_FALSE(w.contains(floor));
}

}  // namespace
}  // namespace vl
