// The character capsule against the faults engine controllers are most often
// reported for: losing the ground, sticking, launching, popping, tunnelling,
// and growing into geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixtures.hpp"

namespace vl {
namespace {

using test::addBox;
using test::addFloor;
using test::addProfile;
using test::addRamp;
using test::kDt;
using test::Walker;

// With the default capsule (height 2, skin 0.08) standing on y = 0.
constexpr float kStandY = 1.08f;

struct Rig {
  PhysicsWorld world;
  CapsuleMover mover;
  Walker walker{world, mover};
  explicit Rig(Vec3 start, CapsuleDef def = {}) : world(), mover(world, withPosition(def, start)) {}
  static CapsuleDef withPosition(CapsuleDef d, Vec3 p) {
    d.position = p;
    return d;
  }
  // Lets the capsule drop onto whatever is below and settle there.
  void settle(int steps = 40) {
    for (int i = 0; i < steps; ++i) walker.step({0, 0, 0});
  }
};

TEST(CapsuleMoverTest, StandsOnFlatGround) {
  Rig rig({0, kStandY + 0.5f, 0});
  addFloor(rig.world);
  rig.settle();
  ASSERT_TRUE(rig.mover.isGrounded());
  EXPECT_NEAR(rig.mover.position().y, kStandY, 0.01f);
  EXPECT_TRUE(rig.mover.onWalkableGround());
  EXPECT_NEAR(rig.mover.groundNormal().y, 1.f, 1e-3f);
}

struct StandCase {
  const char* name;
  float slopeDegrees;  // ground under the capsule
  Vec3 platformVelocity;
};

class StandStillTest : public ::testing::TestWithParam<StandCase> {};

// 10 s of standing still, pressed down as the controller does: grounded on
// every step, no drift on fixed ground, no lag behind a moving platform.
TEST_P(StandStillTest, GroundedEveryStepWithoutDrift) {
  const StandCase& c = GetParam();
  Rig rig({0, 3, 0});
  PhysicsPlacement platform;
  platform.position = {0, -0.5f, 0};
  ColliderId ground;
  if (c.slopeDegrees > 0) {
    ground = addBox(rig.world, {0, -0.5f, 0}, {20, 0.5f, 20}, quatFromEuler({0, 0, c.slopeDegrees}));
  } else {
    ground = addBox(rig.world, platform.position, {3, 0.5f, 3});
  }
  rig.settle(60);
  ASSERT_TRUE(rig.mover.isGrounded());
  Vec3 start = rig.mover.position();
  for (int i = 0; i < 500; ++i) {
    if (glm::length(c.platformVelocity) > 0) {
      platform.position += c.platformVelocity * kDt;
      rig.world.setColliderPlacement(ground, platform);
    }
    rig.walker.step({0, 0, 0});
    ASSERT_TRUE(rig.mover.isGrounded()) << "lost the ground at step " << i;
    Vec3 expected = start + c.platformVelocity * (kDt * float(i + 1));
    float allowed = glm::length(c.platformVelocity) > 0 ? 0.05f : 0.01f;
    ASSERT_LT(glm::length(rig.mover.position() - expected), allowed) << "drifted at step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Grounds, StandStillTest,
                         ::testing::Values(StandCase{"Flat", 0, {0, 0, 0}}, StandCase{"Slope30", 30, {0, 0, 0}},
                                           StandCase{"PlatformSideways", 0, {5, 0, 0}},
                                           StandCase{"PlatformRising", 0, {0, 5, 0}},
                                           StandCase{"PlatformSinking", 0, {0, -5, 0}},
                                           StandCase{"PlatformDiagonal", 0, {3, -4, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CapsuleMoverTest, TurningPlatformCarriesAboutItsAxis) {
  Rig rig({2, 3, 0});
  PhysicsPlacement p;
  p.position = {0, -0.5f, 0};
  ColliderId disc = addBox(rig.world, p.position, {4, 0.5f, 4});
  rig.settle(60);
  float radius = glm::length(Vec2(rig.mover.position().x, rig.mover.position().z));
  for (int i = 1; i <= 100; ++i) {
    p.rotation = quatFromEuler({0, 0.9f * float(i), 0});  // 45 degrees per second
    rig.world.setColliderPlacement(disc, p);
    rig.walker.step({0, 0, 0});
    ASSERT_TRUE(rig.mover.isGrounded());
  }
  Vec3 pos = rig.mover.position();
  EXPECT_NEAR(glm::length(Vec2(pos.x, pos.z)), radius, 0.02f);
  // 90 degrees about y takes +x to -z.
  EXPECT_NEAR(pos.x, 0.f, 0.05f);
  EXPECT_NEAR(pos.z, -radius, 0.05f);
}

TEST(CapsuleMoverTest, JumpLeavesTheGroundAtOnce) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  rig.settle();
  ASSERT_TRUE(rig.mover.isGrounded());
  CollisionFlags f = rig.mover.move({0.1f, 0.2f, 0});
  EXPECT_FALSE(rig.mover.isGrounded());
  EXPECT_FALSE(has(f, CollisionFlags::Below));
  EXPECT_NEAR(rig.mover.position().y, kStandY + 0.2f, 0.01f);
}

TEST(CapsuleMoverTest, CeilingStopsARise) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  addBox(rig.world, {0, 3.5f, 0}, {5, 0.5f, 5});  // underside at y = 3
  rig.settle();
  CollisionFlags f = rig.mover.move({0, 2.f, 0});
  EXPECT_TRUE(has(f, CollisionFlags::Above));
  float top = rig.mover.position().y + 1.f;
  EXPECT_LT(top, 3.f - 0.07f);
  EXPECT_GT(top, 3.f - 0.1f);
}

struct SlopeCase {
  const char* name;
  float degrees;
  bool mesh;
  bool climbs;
};

class SlopeTest : public ::testing::TestWithParam<SlopeCase> {};

// Walking at 6 units/s into a slope with the default 45-degree limit.
TEST_P(SlopeTest, ClimbsOnlyWithinTheLimit) {
  const SlopeCase& c = GetParam();
  Rig rig({-2, kStandY, 0});
  const float rise = 2.f;
  float run = rise / std::tan(c.degrees * 0.017453292f);
  if (c.mesh) {
    addRamp(rig.world, c.degrees, rise);
  } else {
    addFloor(rig.world);
    // A long box tilted about z whose top face starts at the origin and meets the top block.
    float len = rise / std::sin(c.degrees * 0.017453292f);
    Quat tilt = quatFromEuler({0, 0, c.degrees});
    Vec3 alongTop = tilt * Vec3(1, 0, 0), up = tilt * Vec3(0, 1, 0);
    addBox(rig.world, alongTop * (0.5f * len) - up * 0.5f, {0.5f * len, 0.5f, 10}, tilt);
    addBox(rig.world, {run + 10.f, rise - 1.f, 0}, {10, 1, 10});
  }
  rig.settle();
  for (int i = 0; i < 100; ++i) rig.walker.step({6, 0, 0});
  if (c.climbs) {
    EXPECT_GT(rig.mover.position().x, run + 1.f);
    EXPECT_NEAR(rig.mover.position().y, rise + kStandY, 0.02f);
    EXPECT_TRUE(rig.mover.isGrounded());
  } else {
    EXPECT_LT(rig.mover.position().x, 0.5f);
    EXPECT_LT(rig.mover.position().y, kStandY + 0.35f);
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{"Mesh30", 30, true, true}, SlopeCase{"Box30", 30, false, true},
                                           SlopeCase{"Mesh60", 60, true, false}, SlopeCase{"Box60", 60, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ground steeper than the limit holds nobody: dropped onto a 60-degree slope,
// the capsule slides to its foot, grounded (but not on walkable ground) on the way.
TEST(CapsuleMoverTest, SlidesDownGroundSteeperThanTheLimit) {
  Rig rig({1.5f, 5, 0});
  addRamp(rig.world, 60, 4);
  bool steepSeen = false;
  for (int i = 0; i < 400; ++i) {
    rig.walker.step({0, 0, 0});
    if (rig.mover.isGrounded() && !rig.mover.onWalkableGround()) steepSeen = true;
  }
  EXPECT_TRUE(steepSeen);
  EXPECT_TRUE(rig.mover.onWalkableGround());
  EXPECT_NEAR(rig.mover.position().y, kStandY, 0.3f);
  EXPECT_LT(rig.mover.position().x, 0.f);
}

// Up a 30-degree ramp and over its top at walking and boosted speed: grounded
// all the way and never thrown above the top.
TEST(CapsuleMoverTest, OverTheTopOfARampWithoutLaunching) {
  for (float speed : {6.f, 16.f}) {
    Rig rig({-2, kStandY, 0});
    addRamp(rig.world, 30, 2);
    rig.settle();
    float highest = 0;
    int airborne = 0;
    for (int i = 0, n = int(20.f / (speed * kDt)); i < n; ++i) {
      rig.walker.step({speed, 0, 0});
      highest = std::max(highest, rig.mover.position().y);
      if (!rig.mover.isGrounded()) ++airborne;
    }
    EXPECT_GT(rig.mover.position().x, 10.f) << speed;
    EXPECT_LT(highest, 2.f + kStandY + 0.01f) << speed;
    EXPECT_EQ(airborne, 0) << speed;
  }
}

TEST(CapsuleMoverTest, RunningDownASlopeStaysGrounded) {
  for (float speed : {6.f, 16.f}) {
    Rig rig({12, 5, 0});
    addRamp(rig.world, 30, 4);  // slope from x = 0 up to x = 6.93, top at y = 4
    rig.settle();
    ASSERT_TRUE(rig.mover.isGrounded());
    int airborne = 0;
    for (int i = 0, n = int(18.f / (speed * kDt)); i < n; ++i) {
      rig.walker.step({-speed, 0, 0});
      if (!rig.mover.isGrounded()) ++airborne;
    }
    EXPECT_LT(rig.mover.position().x, -5.f) << speed;
    EXPECT_NEAR(rig.mover.position().y, kStandY, 0.02f) << speed;
    EXPECT_EQ(airborne, 0) << speed;
  }
}

struct StairCase {
  float height;
  bool climbs;
};

class StairTest : public ::testing::TestWithParam<StairCase> {};

TEST_P(StairTest, StepsUpToTheStepOffset) {
  // Slow walks too: a crouched player moves 0.06 a step, and its round bottom
  // meets the stair's edge before it is over the top.
  for (float speed : {3.f, 6.f}) {
    Rig rig({-1.2f, kStandY, 0});
    addFloor(rig.world);
    float h = GetParam().height;
    addBox(rig.world, {5, h * 0.5f, 0}, {5, h * 0.5f, 5});  // front face at x = 0
    rig.settle();
    const int steps = int(7.2f / (speed * 0.02f));  // ends on top of the 10-long box
    for (int i = 0; i < steps; ++i) rig.walker.step({speed, 0, 0});
    if (GetParam().climbs) {
      EXPECT_GT(rig.mover.position().x, 2.f) << speed;
      EXPECT_NEAR(rig.mover.position().y, kStandY + h, 0.01f) << speed;
      EXPECT_TRUE(rig.mover.isGrounded()) << speed;
    } else {
      EXPECT_LT(rig.mover.position().x, -0.5f) << speed;
      EXPECT_NEAR(rig.mover.position().y, kStandY, 0.01f) << speed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, StairTest,
                         ::testing::Values(StairCase{0.1f, true}, StairCase{0.3f, true}, StairCase{0.36f, false},
                                           StairCase{0.6f, false}),
                         [](const auto& info) {
                           return "Stair" + std::to_string(int(info.param.height * 100 + 0.5f));
                         });

// Twenty boxes laid edge to edge: the seams must neither slow nor bump the capsule.
TEST(CapsuleMoverTest, CrossesBoxSeamsWithoutLossOrPop) {
  Rig rig({0.5f, kStandY + 0.2f, 0});
  for (int i = 0; i < 20; ++i) addBox(rig.world, {float(i) + 0.5f, -0.5f, 0}, {0.5f, 0.5f, 2});
  rig.settle();
  float y0 = rig.mover.position().y, x0 = rig.mover.position().x;
  float lowest = y0, highest = y0;
  const int steps = 120;  // 14.4 units at 6 units/s
  for (int i = 0; i < steps; ++i) {
    rig.walker.step({6, 0, 0});
    ASSERT_TRUE(rig.mover.isGrounded()) << i;
    lowest = std::min(lowest, rig.mover.position().y);
    highest = std::max(highest, rig.mover.position().y);
  }
  float travelled = rig.mover.position().x - x0;
  EXPECT_GT(travelled, 0.98f * 6.f * kDt * steps);
  EXPECT_LT(highest - lowest, 0.01f);
}

// Walking at 45 degrees into a wall built of several boxes: the capsule keeps
// sliding along it on every step.
TEST(CapsuleMoverTest, SlidesAlongAWallOfBoxes) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  for (int i = 0; i < 10; ++i) addBox(rig.world, {float(i) * 2.f - 2.f, 1.5f, 1.5f}, {1, 1.5f, 0.5f});  // face z = 1
  rig.settle();
  Vec3 v = Vec3(1, 0, 1) * (6.f / std::sqrt(2.f));
  float expectedPerStep = v.x * kDt;
  for (int i = 0; i < 100; ++i) {
    float x = rig.mover.position().x;
    rig.walker.step(v);
    ASSERT_GT(rig.mover.position().x - x, 0.5f * expectedPerStep) << "stuck at step " << i;
  }
  EXPECT_LT(rig.mover.position().z + 0.5f, 1.f - 0.07f);
  EXPECT_TRUE(test::capsuleOverlaps(rig.world, rig.mover).empty());
}

TEST(CapsuleMoverTest, FallAt100UnitsPerSecondStopsOnAThinFloor) {
  Rig rig({0, 30, 0});
  addBox(rig.world, {0, -0.05f, 0}, {5, 0.05f, 5});                                      // 0.1 thick, top at 0
  for (int i = 0; i < 30 && !rig.mover.isGrounded(); ++i) rig.mover.move({0, -2.f, 0});  // 100 units/s at 0.02 s
  EXPECT_TRUE(rig.mover.isGrounded());
  EXPECT_NEAR(rig.mover.position().y, kStandY, 0.01f);
}

TEST(CapsuleMoverTest, FallOntoARisingPlatformLandsOnIt) {
  Rig rig({0, 20, 0});
  PhysicsPlacement p;
  p.position = {0, -0.05f, 0};
  ColliderId platform = addBox(rig.world, p.position, {3, 0.05f, 3});
  bool landed = false;
  for (int i = 0; i < 60; ++i) {
    p.position.y += 5.f * kDt;
    rig.world.setColliderPlacement(platform, p);
    rig.mover.move({0, -2.f, 0});
    rig.world.step(kDt);
    if (rig.mover.isGrounded()) landed = true;
    ASSERT_GT(rig.mover.position().y - 1.f, p.position.y) << "fell through at step " << i;
  }
  EXPECT_TRUE(landed);
}

// Running at 20 units/s into the inside and outside corners of two walls.
TEST(CapsuleMoverTest, DoesNotPassAWallCornerAt20UnitsPerSecond) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  addBox(rig.world, {3.1f, 1.5f, 0}, {0.05f, 1.5f, 3});  // wall x = 3
  addBox(rig.world, {0, 1.5f, 3.1f}, {3, 1.5f, 0.05f});  // wall z = 3, meeting it at the corner
  rig.settle();
  for (int i = 0; i < 100; ++i) {
    rig.walker.step(Vec3(1, 0, 1) * 14.142f);
    ASSERT_LT(rig.mover.position().x, 3.f - 0.5f);
    ASSERT_LT(rig.mover.position().z, 3.f - 0.5f);
  }
  EXPECT_GT(rig.mover.position().x, 2.3f);
  EXPECT_GT(rig.mover.position().z, 2.3f);
  // From the outside, aimed at the corner's tip.
  rig.mover.setPosition({6, kStandY, 6});
  for (int i = 0; i < 100; ++i) {
    rig.walker.step(Vec3(-1, 0, -1) * 14.142f);
    Vec3 p = rig.mover.position();
    ASSERT_FALSE(p.x < 3.1f && p.z < 3.1f) << "went through the corner at step " << i;
  }
}

// Code can move a static collider into the capsule (a pusher, a closing door):
// the next move puts the capsule back outside it.
TEST(CapsuleMoverTest, ColliderMovedIntoTheCapsulePushesItOut) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  ColliderId wall = addBox(rig.world, {5, 1.5f, 0}, {0.5f, 1.5f, 2});
  rig.settle();
  rig.world.setColliderPlacement(wall, PhysicsPlacement{.position = {0.7f, 1.5f, 0}}, MoveMode::Teleport);
  ASSERT_FALSE(test::capsuleOverlaps(rig.world, rig.mover).empty());
  rig.walker.step({0, 0, 0});
  EXPECT_TRUE(test::capsuleOverlaps(rig.world, rig.mover).empty());
  EXPECT_NEAR(rig.mover.position().x, 0.2f - 0.5f - 0.08f, 0.01f);  // wall face, radius, skin
  EXPECT_NEAR(rig.mover.position().y, kStandY, 0.01f);
  EXPECT_TRUE(rig.mover.isGrounded());
}

TEST(CapsuleMoverTest, CrouchShrinksAboutTheCentreAndStandsUpOnTheFloor) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  rig.settle();
  Vec3 standing = rig.mover.position();
  rig.mover.setHeight(2.f * 0.49f);
  // The centre stays: the feet lift by half the loss, the movement controller lets them fall back.
  EXPECT_FLOAT_EQ(rig.mover.position().y, standing.y);
  rig.settle();
  EXPECT_TRUE(rig.mover.isGrounded());
  float crouched = rig.mover.position().y;
  EXPECT_NEAR(crouched, standing.y - 0.5f, 0.01f);  // a radius-0.5 sphere below 1.0 height
  rig.mover.setHeight(2.f);
  EXPECT_FLOAT_EQ(rig.mover.height(), 2.f);
  EXPECT_TRUE(test::capsuleOverlaps(rig.world, rig.mover).empty());
  EXPECT_NEAR(rig.mover.position().y, standing.y, 0.01f);
  rig.settle(5);
  EXPECT_TRUE(rig.mover.isGrounded());
}

TEST(CapsuleMoverTest, StandingUpWaitsForHeadRoom) {
  Rig rig({0, kStandY, 0});
  addFloor(rig.world);
  rig.settle();
  rig.mover.setHeight(0.98f);
  rig.settle();
  // A low ceiling lands just above the crouched head: no room to stand.
  addBox(rig.world, {0, 1.6f, 0}, {2, 0.5f, 2});  // underside at 1.1
  rig.mover.setHeight(2.f);
  EXPECT_FLOAT_EQ(rig.mover.height(), 0.98f);
  EXPECT_FLOAT_EQ(rig.mover.requestedHeight(), 2.f);
  for (int i = 0; i < 60; ++i) {
    rig.walker.step({6, 0, 0});
    ASSERT_TRUE(test::capsuleOverlaps(rig.world, rig.mover).empty()) << i;
    if (rig.mover.position().x < 2.3f) {
      ASSERT_FLOAT_EQ(rig.mover.height(), 0.98f);
    }
  }
  // Out from under it, the capsule stood up on the floor.
  EXPECT_FLOAT_EQ(rig.mover.height(), 2.f);
  EXPECT_NEAR(rig.mover.position().y, kStandY, 0.02f);
}

TEST(CapsuleMoverTest, GrowsDownwardUnderACeilingWhenTheFeetAreFree) {
  Rig rig({0, 2.4f, 0});
  addFloor(rig.world);
  addBox(rig.world, {0, 3.5f, 0}, {2, 0.5f, 2});  // underside at 3
  rig.mover.setHeight(0.98f);
  rig.mover.move({0, 0.5f, 0});  // head against the ceiling
  rig.mover.setHeight(2.f);
  EXPECT_FLOAT_EQ(rig.mover.height(), 2.f);
  EXPECT_TRUE(test::capsuleOverlaps(rig.world, rig.mover).empty());
  EXPECT_LT(rig.mover.position().y + 1.f, 3.f);
}

TEST(CapsuleMoverTest, ReportsHitsWithTheirBodyAndPassDirection) {
  Rig rig({-2, kStandY, 0});
  addFloor(rig.world);
  BodyDef bd;
  bd.placement.position = {0, 0.5f, 0};
  BodyId crate = rig.world.addBody(bd);
  ColliderDef cd;
  cd.halfExtents = Vec3(0.5f);
  cd.placement.position = {0, 0.5f, 0};
  cd.body = crate;
  cd.user = 77;
  ColliderId crateBox = rig.world.addCollider(cd);
  rig.settle();
  std::vector<CapsuleHit> hits;
  for (int i = 0; i < 40; ++i) {
    hits.clear();
    rig.walker.step({6, 0, 0}, [&](const CapsuleHit& h) { hits.push_back(h); });
    if (std::any_of(hits.begin(), hits.end(), [&](const CapsuleHit& h) { return h.collider == crateBox; })) break;
  }
  auto it = std::find_if(hits.begin(), hits.end(), [&](const CapsuleHit& h) { return h.collider == crateBox; });
  ASSERT_NE(it, hits.end());
  EXPECT_EQ(it->user, 77u);
  EXPECT_EQ(it->body, crate);
  EXPECT_NEAR(it->moveDirection.x, 1.f, 1e-3f);
  EXPECT_NEAR(it->normal.x, -1.f, 0.05f);
  // The floor is reported too, from the descent.
  auto floorHit = std::find_if(hits.begin(), hits.end(), [&](const CapsuleHit& h) { return h.collider != crateBox; });
  ASSERT_NE(floorHit, hits.end());
  EXPECT_NEAR(floorHit->moveDirection.y, -1.f, 1e-3f);
  EXPECT_FALSE(floorHit->body.valid());
}

TEST(CapsuleMoverTest, PushingFromTheCallbackMovesTheCrateButNothingPushesTheCapsule) {
  Rig rig({-2, kStandY, 0});
  addFloor(rig.world);
  BodyDef bd;
  bd.placement.position = {0, 0.5f, 0};
  BodyId crate = rig.world.addBody(bd);
  ColliderDef cd;
  cd.halfExtents = Vec3(0.5f);
  cd.placement.position = bd.placement.position;
  cd.body = crate;
  rig.world.addCollider(cd);
  // A second crate thrown at the capsule from the side.
  bd.placement.position = {-2, 1.f, 4};
  bd.velocity = {0, 0, -10};
  bd.useGravity = false;
  BodyId thrown = rig.world.addBody(bd);
  cd.placement.position = bd.placement.position;
  cd.body = thrown;
  rig.world.addCollider(cd);
  rig.settle(1);
  auto push = [&](const CapsuleHit& h) {
    if (!h.body.valid() || rig.world.isKinematic(h.body) || h.moveDirection.y < -0.3f) return;
    rig.world.setVelocity(h.body, Vec3(h.moveDirection.x, 0, h.moveDirection.z) * 2.f);
  };
  float z0 = rig.mover.position().z;
  for (int i = 0; i < 60; ++i) {
    rig.walker.step({i < 30 ? 0.f : 3.f, 0, 0}, push);
    ASSERT_NEAR(rig.mover.position().z, z0, 1e-3f) << "the thrown crate moved the capsule";
    if (i < 30) {
      ASSERT_GT(rig.world.placement(thrown).position.z, 0.95f) << "the thrown crate went through";
    }
  }
  EXPECT_GT(rig.world.placement(crate).position.x, 0.1f);
}

TEST(CapsuleMoverTest, TeleportIsNotCarriedAndTheColliderFollows) {
  Rig rig({0, kStandY, 0});
  PhysicsPlacement p;
  p.position = {0, -0.5f, 0};
  ColliderId ground = addBox(rig.world, p.position, {20, 0.5f, 20});
  rig.settle();
  p.position.x = 1;
  rig.world.setColliderPlacement(ground, p);
  rig.mover.setPosition({5, kStandY, 0});
  rig.walker.step({0, 0, 0});
  EXPECT_NEAR(rig.mover.position().x, 5.f, 1e-4f);
  // A sync handing back the same position is no teleport: the carry still works.
  p.position.x = 2;
  rig.world.setColliderPlacement(ground, p);
  rig.mover.setPosition(rig.mover.position());
  rig.walker.step({0, 0, 0});
  EXPECT_NEAR(rig.mover.position().x, 6.f, 1e-3f);
  // Moving the capsule's collider through the world is the same teleport.
  PhysicsPlacement q;
  q.position = {-3, kStandY, 0};
  rig.world.setColliderPlacement(rig.mover.collider(), q);
  EXPECT_EQ(rig.mover.position(), q.position);
  auto hit = rig.world.raycast({-3, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, rig.mover.collider());
  EXPECT_NEAR(hit->point.y, kStandY + 1.f, 1e-3f);
}

TEST(CapsuleMoverTest, HitHandlerMayDestroyTheMover) {
  PhysicsWorld world;
  addFloor(world);
  addBox(world, {0, 1, 0.9f}, {2, 1, 0.2f});  // a wall just ahead
  auto mover = std::make_unique<CapsuleMover>(world, CapsuleDef{.position = {0, kStandY, 0}});
  for (int i = 0; i < 5; ++i) mover->move({0, -0.02f, 0});
  int calls = 0;
  CollisionFlags f = mover->move({0, -0.02f, 0.5f}, [&](const CapsuleHit&) {
    ++calls;
    mover.reset();
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(mover);
  EXPECT_TRUE(has(f, CollisionFlags::Sides));
  world.step(kDt);
}

TEST(CapsuleMoverTest, DisabledCapsuleStaysAndOutlivingTheWorldIsSafe) {
  auto world = std::make_unique<PhysicsWorld>();
  CapsuleMover mover(*world, CapsuleDef{.position = {0, 5, 0}});
  world->setColliderEnabled(mover.collider(), false);
  EXPECT_EQ(mover.move({0, -1, 0}), CollisionFlags::None);
  EXPECT_EQ(mover.position(), Vec3(0, 5, 0));
  world.reset();  // the mover's destructor must not touch the dead world
}

}  // namespace
}  // namespace vl
