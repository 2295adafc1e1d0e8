#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/check.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {
namespace {

constexpr float kFrame = 1.f / 60.f;
// A 10 x 10 m square at y = 0, for floors made of raw triangles.
const Vec3 kQuad[] = {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}};

// A 20 x 20 m floor with its top at y = 0, and a wall 1 m thick and 12 m long
// across the middle (x in -0.5…0.5, z in -6…6). Going from x = -5 to x = 5
// means going round one of its ends.
struct WallWorld {
  NavMesh mesh;
  Log log;

  WallWorld() {
    log.setEcho(false);
    mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
    mesh.addBox({0.f, 1.f, 0.f}, {0.5f, 1.f, 6.f});
    EXPECT_TRUE(mesh.build(&log));
  }
};

// Horizontal distance from p to the wall's footprint (0 inside it).
float distanceToWall(Vec3 p) {
  float dx = std::max(std::fabs(p.x) - 0.5f, 0.f);
  float dz = std::max(std::fabs(p.z) - 6.f, 0.f);
  return std::sqrt(dx * dx + dz * dz);
}

// Smallest distance to the wall along the segments of a path, sampled every 5 cm.
float closestApproach(const std::vector<Vec3>& path) {
  float best = 1e9f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    int samples = std::max(1, int(glm::length(path[i] - path[i - 1]) / 0.05f));
    for (int s = 0; s <= samples; ++s)
      best = std::min(best, distanceToWall(glm::mix(path[i - 1], path[i], float(s) / float(samples))));
  }
  return best;
}

float yawOf(Quat q) {
  Vec3 f = q * Vec3(0.f, 0.f, 1.f);
  return std::atan2(f.x, f.z) * 57.29578f;
}

// Runs the agent until it stops having a path (or maxSeconds pass); records
// every position.
std::vector<Vec3> walk(NavAgent& agent, Vec3& position, Quat& rotation, float maxSeconds = 30.f) {
  std::vector<Vec3> trail{position};
  for (int i = 0; i < int(maxSeconds / kFrame) && (agent.hasPath() || agent.pathPending()); ++i) {
    agent.update(kFrame, position, rotation);
    trail.push_back(position);
  }
  return trail;
}

TEST(NavMesh, PathGoesRoundAnObstacle) {
  WallWorld w;
  ASSERT_TRUE(w.mesh.isBuilt());
  EXPECT_GT(w.mesh.polygonCount(), 0);

  std::vector<Vec3> path = w.mesh.findPath({-5.f, 0.f, 1.f}, {5.f, 0.f, 1.f});
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(glm::distance(path.front(), Vec3(-5.f, 0.f, 1.f)), 0.f, 0.01f);
  EXPECT_NEAR(glm::distance(path.back(), Vec3(5.f, 0.f, 1.f)), 0.f, 0.01f);
  // Round the nearer (z = +6) end, keeping roughly the agent radius (0.5 m) from the wall.
  float maxZ = -1e9f;
  for (Vec3 p : path) maxZ = std::max(maxZ, p.z);
  EXPECT_GT(maxZ, 6.f);
  EXPECT_GT(closestApproach(path), 0.3f);
  float length = 0.f;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i], path[i - 1]);
  EXPECT_GT(length, 2.f * std::sqrt(5.f * 5.f + 5.5f * 5.5f) - 0.5f);
  EXPECT_LT(length, 2.f * std::sqrt(5.f * 5.f + 5.5f * 5.5f) + 1.5f);
}

TEST(NavMesh, OffMeshPointsGoToTheNearestPointOnTheMesh) {
  WallWorld w;
  struct Case {
    const char* name;
    Vec3 point;
    Vec3 expected;
  };
  const Case cases[] = {
      // The margin is the radius rounded up to whole cells, one cell more at the mesh's outer edge.
      {"beyond the floor's edge", {11.5f, 0.f, 2.f}, {9.3f, 0.f, 2.f}},
      {"above the floor", {-3.f, 2.5f, -3.f}, {-3.f, 0.f, -3.f}},
      {"inside the wall", {0.3f, 1.f, 2.f}, {1.f, 0.f, 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Vec3> p = w.mesh.nearestPoint(c.point);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, c.expected.x, 0.25f);
    EXPECT_NEAR(p->y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p->z, c.expected.z, 0.25f);

    std::vector<Vec3> path = w.mesh.findPath({-5.f, 0.f, -3.f}, c.point);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(glm::distance(path.back(), *p), 0.05f);
  }
  EXPECT_FALSE(w.mesh.nearestPoint({40.f, 0.f, 0.f}).has_value());
  EXPECT_TRUE(w.mesh.findPath({40.f, 0.f, 0.f}, {5.f, 0.f, 0.f}).empty());
  EXPECT_TRUE(w.mesh.findPath({5.f, 0.f, 0.f}, {40.f, 0.f, 0.f}).empty());
}

TEST(NavMesh, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  NavMesh mesh;
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  // A table too high to climb, with room on top: walkable but cut off.
  mesh.addBox({6.f, 1.f, 0.f}, {2.f, 1.f, 4.f});
  ASSERT_TRUE(mesh.build());
  ASSERT_TRUE(mesh.nearestPoint({5.f, 2.f, 0.f}).has_value());
  EXPECT_NEAR(mesh.nearestPoint({5.f, 2.f, 0.f})->y, 2.f, 1e-3f);

  std::vector<Vec3> path = mesh.findPath({-5.f, 0.f, 0.f}, {5.f, 2.f, 0.f});
  ASSERT_GE(path.size(), 2u);
  // Stops on the floor at the table's side facing the start, a radius away.
  EXPECT_NEAR(path.back().y, 0.f, 1e-3f);
  EXPECT_NEAR(path.back().x, 3.5f, 0.3f);
  EXPECT_NEAR(path.back().z, 0.f, 0.3f);
}

TEST(NavAgent, ArrivesAndStopsWithinStoppingDistance) {
  WallWorld w;
  for (float stopping : {0.f, 1.5f}) {
    SCOPED_TRACE(stopping);
    NavAgent agent(w.mesh, {.stoppingDistance = stopping});
    Vec3 position{-5.f, 0.f, -8.f};
    Quat rotation = identityQuat();
    const Vec3 goal{5.f, 0.f, -8.f};  // a straight line past the wall's end
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.pathPending());

    float topSpeed = 0.f;
    agent.update(kFrame, position, rotation);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), 10.f, 0.1f);
    for (int i = 0; i < 600 && agent.hasPath(); ++i) {
      agent.update(kFrame, position, rotation);
      topSpeed = std::max(topSpeed, glm::length(agent.velocity()));
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(glm::distance(position, goal), stopping, 0.02f);
    EXPECT_EQ(agent.velocity(), Vec3(0.f));
    EXPECT_NEAR(topSpeed, 3.5f, 1e-3f);

    // Stopped means stopped.
    Vec3 held = position;
    for (int i = 0; i < 30; ++i) agent.update(kFrame, position, rotation);
    EXPECT_EQ(position, held);
  }
}

TEST(NavAgent, SpeedsUpAtItsAcceleration) {
  WallWorld w;
  NavAgent agent(w.mesh, {.speed = 3.5f, .acceleration = 8.f});
  Vec3 position{-5.f, 0.f, -8.f};
  Quat rotation = quatFromEuler({0.f, 90.f, 0.f});  // already facing +x
  agent.update(kFrame, position, rotation);
  ASSERT_TRUE(agent.setDestination({5.f, 0.f, -8.f}));
  EXPECT_TRUE(agent.hasPath());
  for (int i = 1; i <= 30; ++i) {
    agent.update(kFrame, position, rotation);
    EXPECT_NEAR(glm::length(agent.velocity()), std::min(3.5f, 8.f * kFrame * float(i)), 1e-3f) << "frame " << i;
  }
}

TEST(NavAgent, WalksRoundTheObstacleTurningAtItsAngularSpeed) {
  WallWorld w;
  NavAgent agent(w.mesh, {.angularSpeed = 120.f, .user = 42});
  EXPECT_EQ(agent.user(), 42u);
  Vec3 position{-5.f, 0.f, 1.f};
  Quat rotation = quatFromEuler({0.f, 180.f, 0.f});  // facing away (-z)
  ASSERT_TRUE(agent.setDestination({5.f, 0.f, 1.f}));

  float closest = 1e9f;
  float previousYaw = yawOf(rotation);
  float largestTurn = 0.f;
  Vec3 lastVelocity{0.f};
  int frames = 0;
  for (; frames < 1800 && (agent.hasPath() || agent.pathPending()); ++frames) {
    agent.update(kFrame, position, rotation);
    closest = std::min(closest, distanceToWall(position));
    float turn = std::fabs(std::remainder(yawOf(rotation) - previousYaw, 360.f));
    largestTurn = std::max(largestTurn, turn);
    previousYaw = yawOf(rotation);
    if (glm::length(agent.velocity()) > 0.f) lastVelocity = agent.velocity();
    EXPECT_NEAR(position.y, 0.f, 1e-4f);
  }
  EXPECT_LT(frames, 1800);
  EXPECT_LT(glm::distance(position, Vec3(5.f, 0.f, 1.f)), 0.05f);
  EXPECT_GT(closest, 0.3f);
  EXPECT_LE(largestTurn, 120.f * kFrame + 1e-2f);
  EXPECT_GT(largestTurn, 120.f * kFrame - 1e-2f);  // it did have to turn hard
  // Facing the way it last walked.
  float walkedYaw = std::atan2(lastVelocity.x, lastVelocity.z) * 57.29578f;
  EXPECT_LT(std::fabs(std::remainder(yawOf(rotation) - walkedYaw, 360.f)), 5.f);
}

TEST(NavAgent, StaysOnTheMeshWhenItsMomentumWouldCarryItIntoAWall) {
  // An L-shaped corridor 2 m wide: east along z = -1…1, then north along x = 4…6.
  struct Wall {
    Vec3 center, half;
  };
  const Wall walls[] = {
      {{-1.75f, 1.f, -1.25f}, {8.25f, 1.f, 0.25f}},  // south, x = -10…6.5
      {{6.25f, 1.f, 4.25f}, {0.25f, 1.f, 5.75f}},    // east, z = -1.5…10
      {{-3.25f, 1.f, 1.25f}, {6.75f, 1.f, 0.25f}},   // north, x = -10…3.5
      {{3.75f, 1.f, 5.5f}, {0.25f, 1.f, 4.5f}},      // west, z = 1…10
  };
  NavMesh mesh;
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  for (const Wall& wall : walls) mesh.addBox(wall.center, wall.half);
  ASSERT_TRUE(mesh.build());
  auto toWalls = [&](Vec3 p) {
    float best = 1e9f;
    for (const Wall& wall : walls) {
      float dx = std::max(std::fabs(p.x - wall.center.x) - wall.half.x, 0.f);
      float dz = std::max(std::fabs(p.z - wall.center.z) - wall.half.z, 0.f);
      best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
  };

  // Fast and slow to turn: steering alone would run it well into the east wall.
  NavAgent agent(mesh, {.speed = 6.f, .acceleration = 8.f});
  Vec3 position{-8.f, 0.f, 0.f};
  Quat rotation = identityQuat();
  ASSERT_TRUE(agent.setDestination({5.f, 0.f, 8.f}));
  std::vector<Vec3> trail = walk(agent, position, rotation);
  EXPECT_LT(glm::distance(position, Vec3(5.f, 0.f, 8.f)), 0.05f);
  float closest = 1e9f;
  for (Vec3 p : trail) closest = std::min(closest, toWalls(p));
  EXPECT_GT(closest, 0.3f);
}

TEST(NavAgent, FindsTheWayAgainWhenMovedBySomeoneElse) {
  WallWorld w;
  NavAgent agent(w.mesh);
  Vec3 position{-5.f, 0.f, 1.f};
  Quat rotation = identityQuat();
  ASSERT_TRUE(agent.setDestination({5.f, 0.f, 1.f}));
  for (int i = 0; i < 30; ++i) agent.update(kFrame, position, rotation);

  // Teleported to the far side of the wall's other end.
  position = {-3.f, 0.f, -7.f};
  std::vector<Vec3> trail = walk(agent, position, rotation);
  EXPECT_LT(glm::distance(position, Vec3(5.f, 0.f, 1.f)), 0.05f);
  float closest = 1e9f;
  for (Vec3 p : trail) closest = std::min(closest, distanceToWall(p));
  EXPECT_GT(closest, 0.3f);
  for (Vec3 p : trail) EXPECT_LT(p.z, 6.f);  // went round the near (-z) end this time
}

TEST(NavAgent, ChasesADestinationSetEveryFrame) {
  WallWorld w;
  NavAgent agent(w.mesh);
  Vec3 position{-5.f, 0.f, 1.f};
  Quat rotation = identityQuat();
  float closest = 1e9f;
  Vec3 quarry{0.f};
  // The quarry walks at 1 m/s along the far side of the wall, then stands.
  for (int i = 0; i < 900; ++i) {
    const float t = std::min(float(i) * kFrame, 8.f);
    quarry = {4.f, 0.f, 5.f - t};
    agent.setDestination(quarry);
    agent.update(kFrame, position, rotation);
    closest = std::min(closest, distanceToWall(position));
  }
  EXPECT_LT(glm::distance(position, quarry), 0.05f);
  EXPECT_GT(closest, 0.3f);
}

TEST(NavAgent, DestinationOffTheMeshOrUnreachable) {
  NavMesh mesh;
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  mesh.addBox({6.f, 1.f, 0.f}, {2.f, 1.f, 4.f});
  ASSERT_TRUE(mesh.build());
  NavAgent agent(mesh);
  Vec3 position{-5.f, 0.f, 0.f};
  Quat rotation = identityQuat();
  agent.update(kFrame, position, rotation);

  // Beyond the floor's edge: walks to the edge.
  ASSERT_TRUE(agent.setDestination({-12.f, 0.f, 0.f}));
  walk(agent, position, rotation);
  EXPECT_NEAR(position.x, -9.3f, 0.25f);

  // On top of the unclimbable table: walks to its foot.
  ASSERT_TRUE(agent.setDestination({5.f, 2.f, 0.f}));
  EXPECT_NEAR(agent.destination().y, 0.f, 1e-3f);
  walk(agent, position, rotation);
  EXPECT_NEAR(position.x, 3.5f, 0.3f);
  EXPECT_NEAR(position.y, 0.f, 1e-3f);

  // Nowhere near the mesh: refused, and the agent keeps what it had.
  ASSERT_TRUE(agent.setDestination({-5.f, 0.f, 5.f}));
  EXPECT_FALSE(agent.setDestination({0.f, 50.f, 0.f}));
  EXPECT_TRUE(agent.hasPath());
  walk(agent, position, rotation);
  EXPECT_LT(glm::distance(position, Vec3(-5.f, 0.f, 5.f)), 0.05f);
}

TEST(NavAgent, FollowsTheMeshHeightUpAStepAndARamp) {
  NavMesh mesh;
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  mesh.addBox({-5.f, 0.15f, -6.f}, {3.f, 0.15f, 3.f});  // a 0.3 m step, under agentMaxClimb
  // A ramp rising 1 m over x = 1…5 onto a platform 1 m high.
  mesh.addBox({7.f, 0.5f, 0.f}, {2.f, 0.5f, 3.f});
  const float slope = std::atan2(1.f, 4.f);
  const Vec3 rampTop{3.f, 0.5f, 0.f};
  mesh.addBox(rampTop - 0.1f * Vec3(-std::sin(slope), std::cos(slope), 0.f), {2.3f, 0.1f, 2.f},
              glm::angleAxis(slope, Vec3(0.f, 0.f, 1.f)));
  ASSERT_TRUE(mesh.build());

  NavAgent agent(mesh);
  Vec3 position{-5.f, 0.f, 2.f};
  Quat rotation = identityQuat();
  ASSERT_TRUE(agent.setDestination({-5.f, 0.3f, -6.f}));
  walk(agent, position, rotation);
  EXPECT_LT(glm::distance(position, Vec3(-5.f, 0.3f, -6.f)), 0.02f);

  ASSERT_TRUE(agent.setDestination({7.f, 1.f, 0.f}));
  std::vector<Vec3> trail = walk(agent, position, rotation);
  EXPECT_LT(glm::distance(position, Vec3(7.f, 1.f, 0.f)), 0.02f);
  int onRamp = 0;
  for (Vec3 p : trail) {
    if (p.x < 1.5f || p.x > 4.5f || std::fabs(p.z) > 1.5f) continue;
    ++onRamp;
    // Within half a cell height (cellHeight 0.1).
    EXPECT_NEAR(p.y, (p.x - 1.f) / 4.f, 0.06f) << "at x = " << p.x;
  }
  EXPECT_GT(onRamp, 10);
}

TEST(NavMesh, BuildReportsWhyNothingWalkableCameOut) {
  struct Case {
    const char* name;
    NavMeshBuildDef def;
    void (*add)(NavMesh&);
    bool builds;
  };
  const Case cases[] = {
      {"nothing added", {}, [](NavMesh&) {}, false},
      {"floor wound counter-clockwise from above",
       {},
       [](NavMesh& m) {
         const std::uint32_t up[] = {0, 3, 2, 0, 2, 1};
         m.addTriangles(kQuad, up);
       },
       true},
      {"floor wound the other way faces down",
       {},
       [](NavMesh& m) {
         const std::uint32_t down[] = {0, 1, 2, 0, 2, 3};
         m.addTriangles(kQuad, down);
       },
       false},
      {"slab tilted 30 degrees, slope limit 45",
       {.agentMaxSlope = 45.f},
       [](NavMesh& m) {
         m.addBox({0.f, 0.f, 0.f}, {4.f, 0.1f, 4.f}, quatFromEuler({30.f, 0.f, 0.f}));
       },
       true},
      {"slab tilted 30 degrees, slope limit 20",
       {.agentMaxSlope = 20.f},
       [](NavMesh& m) {
         m.addBox({0.f, 0.f, 0.f}, {4.f, 0.1f, 4.f}, quatFromEuler({30.f, 0.f, 0.f}));
       },
       false},
      {"ledge narrower than the agent",
       {.agentRadius = 0.5f},
       [](NavMesh& m) {
         m.addBox({0.f, 0.f, 0.f}, {0.4f, 0.1f, 5.f});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh(c.def);
    Log log;
    log.setEcho(false);
    c.add(mesh);
    EXPECT_EQ(mesh.build(&log), c.builds);
    EXPECT_EQ(mesh.isBuilt(), c.builds);
    if (c.builds) {
      EXPECT_TRUE(log.lines().empty());
      EXPECT_TRUE(mesh.nearestPoint({0.f, 0.f, 0.f}).has_value());
      continue;
    }
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
    EXPECT_EQ(log.lines().back().text.rfind("navigation: ", 0), 0u);
    EXPECT_FALSE(mesh.nearestPoint({0.f, 0.f, 0.f}).has_value());
    EXPECT_TRUE(mesh.findPath({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}).empty());
    NavAgent agent(mesh);
    EXPECT_FALSE(agent.setDestination({0.f, 0.f, 0.f}));
  }
}

// Makes VL_CHECK throw for the life of the object.
struct CatchChecks {
  CatchChecks() : old(setCheckHandler([](const char*, int, const std::string&) {})) {}
  ~CatchChecks() { setCheckHandler(old); }
  CheckHandler old;
};

TEST(NavMesh, MisuseIsCaught) {
  CatchChecks catching;
  NavMesh mesh;
  const Vec3 tri[] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}};
  const std::uint32_t pastTheEnd[] = {0, 1, 3};
  const std::uint32_t notTriangles[] = {0, 1};
  EXPECT_THROW(mesh.addTriangles(tri, pastTheEnd), std::logic_error);
  EXPECT_THROW(mesh.addTriangles(tri, notTriangles), std::logic_error);
  mesh.addBox({0.f, -0.5f, 0.f}, {5.f, 0.5f, 5.f});
  EXPECT_TRUE(mesh.build());
  EXPECT_THROW(mesh.addBox({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}), std::logic_error);
  EXPECT_THROW(mesh.build(), std::logic_error);
  EXPECT_THROW({ NavMesh bad({.cellSize = 0.f}); }, std::logic_error);
}

}  // namespace
}  // namespace vl
