// Ray casts and sphere overlaps.

#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixtures.hpp"

namespace vl {
namespace {

using test::addBox;
using test::addFloor;

// One small world shared by the ray and overlap tests, built anew by each test that declares one.
// The distances expected further down are worked out from these positions, so moving or resizing a
// shape here means recomputing them.
struct Scene {
  PhysicsWorld world;
  ColliderId floor, wall, trigger, ball, crate;
  BodyId crateBody;
  Scene() {
    floor = addFloor(world);                                            // top at y = 0
    wall = addBox(world, {5, 1, 0}, {0.5f, 1, 2}, identityQuat(), 11);  // faces x = 4.5 and 5.5
    ColliderDef t;
    t.halfExtents = Vec3(1);
    // Spans x = 1 to 3 at the height of the wall's centre, so a ray along +x from the origin meets
    // it before the wall.
    t.isTrigger = true;
    t.placement.position = {2, 1, 0};
    trigger = world.addCollider(t);
    ColliderDef s;
    s.shape = ShapeKind::Sphere;
    s.radius = 0.5f;
    // A layer of its own lets a mask of 1u << 3 pick out the ball, and the inverse leave it out.
    s.layer = 3;
    s.placement.position = {-3, 1, 0};
    ball = world.addCollider(s);
    // Without gravity the crate stays at y = 1 when a test steps the world. Its near face, seen
    // from the origin, is at z = 3 - 0.5 = 2.5.
    crateBody = world.addBody(BodyDef{.useGravity = false, .placement = {.position = {0, 1, 3}}});
    ColliderDef c;
    c.halfExtents = Vec3(0.5f);
    c.placement.position = {0, 1, 3};
    c.body = crateBody;
    crate = world.addCollider(c);
  }
};

// One ray and its outcome. The distance is compared only when a hit is expected, so it is a mere
// filler where expected is 0.
struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  std::uint32_t mask;
  bool hitTriggers;
  int expected;  // 0 none, 1 floor, 2 wall, 3 trigger, 4 ball, 5 crate
  float distance;
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTest, FindsTheClosestHitAsDocumented) {
  const RayCase& c = GetParam();
  Scene s;
  s.world.setQueriesHitTriggers(c.hitTriggers);
  auto hit = s.world.raycast(c.origin, c.direction, c.maxDistance, c.mask);
  // The order must match the numbering of RayCase::expected; slot 0 is a placeholder, as that case
  // returns before the lookup.
  const ColliderId ids[] = {{}, s.floor, s.wall, s.trigger, s.ball, s.crate};
  if (c.expected == 0) {
    // The streamed part is evaluated only when the expectation fails, and then hit does hold a
    // value.
    EXPECT_FALSE(hit.has_value()) << hit->collider.index;
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, ids[c.expected]);
  // Distance is in world units even if the direction is not of unit length: {0, -3, 0} from y =
  // 500 must give 500, not 500 / 3.
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(glm::length(hit->normal), 1.f, 1e-4f);
  // The normal has to face back along the ray; only the sign matters, so the direction's length
  // does not.
  EXPECT_LT(glm::dot(hit->normal, c.direction), 0.f);
}

// A solid that holds the ray's origin is not hit, yet the ray goes on to what lies beyond. The
// masked rays start at x = -6: the ball's surface is at -3.5, giving 2.5, and with layer 3 left
// out the wall at 4.5 gives 10.5.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(RayCase{"DownOntoFloor", {0, 10, 0}, {0, -1, 0}, 1e30f, kAllLayers, false, 1, 10.f},
                      RayCase{"EndlessRayIsPrecise",
                              {0, 500, 0},
                              {0, -3, 0},
                              std::numeric_limits<float>::infinity(),
                              kAllLayers,
                              false,
                              1,
                              500.f},
                      RayCase{"TooShort", {0, 10, 0}, {0, -1, 0}, 9.f, kAllLayers, false, 0, 0},
                      RayCase{"ThroughTriggerToWall", {0, 1, 0}, {1, 0, 0}, 20.f, kAllLayers, false, 2, 4.5f},
                      RayCase{"TriggerWhenAsked", {0, 1, 0}, {1, 0, 0}, 20.f, kAllLayers, true, 3, 1.f},
                      RayCase{"StartsInsideWall", {5, 1, 0}, {1, 0, 0}, 20.f, kAllLayers, false, 0, 0},
                      RayCase{"StartsInsideWallGoesOnToNext", {5, 1, 0}, {0, -1, 0}, 20.f, kAllLayers, false, 1, 1.f},
                      RayCase{"StartsInsideTriggerSeesPastIt", {2, 1, 0}, {1, 0, 0}, 20.f, kAllLayers, true, 2, 2.5f},
                      RayCase{"StartsOnSurfaceHitsAtZero", {0, 0, 0}, {0, -1, 0}, 20.f, kAllLayers, false, 1, 0.f},
                      RayCase{"StartsJustAboveSurface", {0, 0.01f, 0}, {0, -1, 0}, 20.f, kAllLayers, false, 1, 0.01f},
                      RayCase{"MaskSkipsLayer", {-6, 1, 0}, {1, 0, 0}, 20.f, ~(1u << 3), false, 2, 10.5f},
                      RayCase{"MaskKeepsLayer", {-6, 1, 0}, {1, 0, 0}, 20.f, 1u << 3, false, 4, 2.5f},
                      RayCase{"BodyCollider", {0, 1, 0}, {0, 0, 1}, 20.f, kAllLayers, false, 5, 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryTest, RayFollowsABodyAfterItMoves) {
  Scene s;
  s.world.setVelocity(s.crateBody, {0, 0, 10});
  // One step of 0.1 s at 10 units/s moves the crate by 1, so its near face goes from z = 2.5 to
  // 3.5.
  s.world.step(0.1f);
  auto hit = s.world.raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, s.crate);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

// A body's one solid collider is met through the body's rigid body, those of
// a body of several through their own objects; colliders coming, going,
// turning into triggers or being disabled move a body from one kind to the
// other, and rays, overlaps and the capsule always meet the collider itself.
TEST(QueryTest, ABodysCollidersAreFoundAsTheyComeAndGo) {
  // The world is never stepped in this test, so each query must see the changes made just before
  // it.
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
  const BodyId body = w.addBody(BodyDef{.useGravity = false, .placement = {.position = {0, 1, 0}}});
  auto part = [&](Vec3 at) {
    ColliderDef c;
    c.halfExtents = Vec3(0.5f);
    c.placement.position = at;
    c.body = body;
    return w.addCollider(c);
  };
  // Casts straight down at the given x; a miss becomes the default id, so hits and misses compare
  // alike.
  auto down = [&](float x) {
    auto hit = w.raycast({x, 5, 0}, {0, -1, 0});
    return hit ? hit->collider : ColliderId{};
  };
  const ColliderId left = part({0, 1, 0});
  EXPECT_EQ(down(0), left);
  const ColliderId right = part({2, 1, 0});
  EXPECT_EQ(down(0), left);
  EXPECT_EQ(down(2), right);
  // The boxes end at x = 0.5 and begin again at 1.5, so a sphere at x = 1 is 0.5 from both and a
  // radius of 0.6 reaches them.
  EXPECT_EQ(w.overlapSphere({1, 1, 0}, 0.6f), (std::vector<ColliderId>{left, right}));
  w.setColliderEnabled(left, false);
  EXPECT_EQ(down(0), ColliderId{});
  EXPECT_EQ(down(2), right);
  EXPECT_EQ(w.overlapSphere({1, 1, 0}, 0.6f), std::vector<ColliderId>{right});
  w.setColliderEnabled(left, true);
  // This leaves the body with one solid collider and one trigger, which rays pass through until
  // the flag below is set.
  w.setColliderTrigger(right, true);
  EXPECT_EQ(down(0), left);
  EXPECT_EQ(down(2), ColliderId{});
  w.setQueriesHitTriggers(true);
  EXPECT_EQ(down(2), right);
  w.setQueriesHitTriggers(false);
  w.removeCollider(right);
  EXPECT_EQ(down(0), left);

  // The capsule walking into the body stops at it and names it.
  CapsuleMover mover(w, CapsuleDef{.position = {-3, 1.1f, 0}});
  std::vector<ColliderId> touched;
  // Unhindered the capsule would end at x = 2; the box's face at x = -0.5 holds its centre back
  // near -1.
  mover.move({5, 0, 0}, [&](const CapsuleHit& hit) { touched.push_back(hit.collider); });
  EXPECT_NEAR(mover.position().x, -1.f, 0.1f);
  EXPECT_EQ(touched, std::vector<ColliderId>{left});

  // The body gone, its collider stays behind as a static one.
  w.removeBody(body);
  EXPECT_EQ(down(0), left);
  // The sphere lies wholly inside the box, so the overlap must count the solid interior and not
  // just the surface.
  EXPECT_EQ(w.overlapSphere({0, 1, 0}, 0.2f), std::vector<ColliderId>{left});
}

TEST(QueryTest, MeshIsHitFromItsFrontOnly) {
  PhysicsWorld w;
  test::addProfile(w, {{-5, 0}, {5, 0}});
  ASSERT_TRUE(w.raycast({0, 1, 0}, {0, -1, 0}));
  EXPECT_NEAR(w.raycast({0, 1, 0}, {0, -1, 0})->point.y, 0.f, 1e-4f);
  // The mirrored ray from below crosses the same surface and must find nothing.
  EXPECT_FALSE(w.raycast({0, -1, 0}, {0, 1, 0}));
}

TEST(QueryTest, OverlapSphereReturnsEveryColliderInIdOrder) {
  Scene s;
  CapsuleMover mover(s.world, CapsuleDef{.position = {0, 1.1f, 1}});
  std::vector<ColliderId> all = s.world.overlapSphere({1, 1, 1}, 4.5f);
  std::vector<ColliderId> expected = {s.floor, s.wall, s.ball, s.crate, mover.collider()};
  // Sorting only the expected list makes the comparison check the order of the result as well, and
  // that no collider appears twice.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  s.world.setQueriesHitTriggers(true);
  all = s.world.overlapSphere({1, 1, 1}, 4.5f);
  EXPECT_NE(std::find(all.begin(), all.end(), s.trigger), all.end());
  // Only what the sphere really reaches, and only on the mask's layers.
  EXPECT_EQ(s.world.overlapSphere({-3, 3, 0}, 1.4f), std::vector<ColliderId>{});
  // The ball's top is at y = 1.5, a gap of 1.5 below the sphere's centre, which lies between the
  // radii 1.4 and 1.6.
  EXPECT_EQ(s.world.overlapSphere({-3, 3, 0}, 1.6f), std::vector<ColliderId>{s.ball});
  EXPECT_EQ(s.world.overlapSphere({-3, 3, 0}, 1.6f, ~(1u << 3)), std::vector<ColliderId>{});
}

TEST(QueryTest, ScaleStretchesShapesAndTheCentreOffset) {
  PhysicsWorld w;
  ColliderDef d;
  d.halfExtents = {1, 0.7f, 1};
  d.center = {0, 1, 0};
  d.placement.position = {0, 0, 0};
  d.placement.scale = {2, 3, 2};
  ColliderId box = w.addCollider(d);
  auto hit = w.raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // Scale applies to the offset as well as the size: the centre rises to 1 * 3 = 3 and the half
  // height becomes 0.7 * 3 = 2.1, so the top is at 5.1.
  EXPECT_NEAR(hit->point.y, 3.f + 2.1f, 1e-3f);
  PhysicsPlacement p = d.placement;
  p.scale = {1, 1, 1};
  w.setColliderPlacement(box, p);
  // Back at scale 1 the top is 1 + 0.7 = 1.7; scaling must start from the original sizes, not from
  // those already stretched.
  EXPECT_NEAR(w.raycast({0, 10, 0}, {0, -1, 0})->point.y, 1.7f, 1e-3f);
}

}  // namespace
}  // namespace vl
