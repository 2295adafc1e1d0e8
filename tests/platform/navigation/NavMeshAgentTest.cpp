#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurfaceBox.hpp"
#include "platform/navigation/NavigationComponents.hpp"
#include "platform/navigation/NavigationSystem.hpp"

namespace vl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Gives the agent on its object the quarry's position every frame, as a chaser does.
class Chase : public Component {
 public:
  Ref<Object> quarry;
  void update() override {
    if (quarry) getComponent<NavMeshAgent>()->SetDestination(quarry->position());
  }
};

// Walks along +z at 1 m/s while `walking` is set.
class Stroll : public Component {
 public:
  bool walking = true;
  void update() override {
    if (walking) object().setPosition(object().position() + Vec3(0.f, 0.f, float(time().deltaTime())));
  }
};

struct Registered {
  Registered() {
    registerNavigationComponents();
    TypeRegistry::instance().add<Chase>("Chase");
    TypeRegistry::instance().add<Stroll>("Stroll");
  }
} registered;

// A bare scene with a 20 x 20 m floor (top at y = 0) and, unless asked not
// to, a wall 1 m thick and 12 m long across the middle (x in -0.5…0.5, z in
// -6…6), both as NavMeshSurfaceBoxes, and an agent standing at `start`.
struct ChaseWorld {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Chase"};
  Object* wall = nullptr;
  Object* chaser = nullptr;
  NavMeshAgent* agent = nullptr;

  explicit ChaseWorld(Vec3 start = {-5.f, 0.f, 1.f}, bool withWall = true, bool withFloor = true) {
    log.setEcho(false);
    scene.beginBuild();
    if (withFloor) {
      Object* floor = scene.createObject("Floor");
      floor->setPosition({0.f, -0.5f, 0.f});
      floor->addComponent<NavMeshSurfaceBox>()->size = {20.f, 1.f, 20.f};
    }
    wall = scene.createObject("Wall");
    wall->setPosition({0.f, 1.f, 0.f});
    // Half the size, scaled back up by the object: the box follows its object.
    wall->setLocalScale({1.f, 2.f, 2.f});
    wall->addComponent<NavMeshSurfaceBox>()->size = {1.f, 1.f, 6.f};
    wall->setActive(withWall);
    chaser = scene.createObject("Chaser");
    chaser->setPosition(start);
    agent = chaser->addComponent<NavMeshAgent>();
    const std::vector<Object*> roots = scene.roots();
    scene.endBuild(roots);
  }

  // Runs frames until the agent has arrived (or maxSeconds pass); returns
  // the chaser's positions, one per frame.
  std::vector<Vec3> walk(float maxSeconds = 30.f) {
    std::vector<Vec3> trail{chaser->position()};
    for (int i = 0; i < int(maxSeconds / kFrame); ++i) {
      scene.runFrame(kFrame);
      trail.push_back(chaser->position());
      if (!agent->hasPath() && !agent->pathPending()) break;
    }
    return trail;
  }
};

// Horizontal distance from p to the wall's footprint (0 inside it).
float distanceToWall(Vec3 p) {
  const float dx = std::max(std::fabs(p.x) - 0.5f, 0.f);
  const float dz = std::max(std::fabs(p.z) - 6.f, 0.f);
  return std::sqrt(dx * dx + dz * dz);
}

float horizontalDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(NavMeshAgent, WalksRoundAnObstacleToItsDestinationAndStops) {
  ChaseWorld w;
  const Vec3 goal{5.f, 0.f, 1.f};
  ASSERT_TRUE(w.agent->SetDestination(goal));
  std::vector<Vec3> trail = w.walk();

  EXPECT_FALSE(w.agent->hasPath());
  EXPECT_LT(horizontalDistance(w.chaser->position(), goal), 0.02f);
  EXPECT_NEAR(w.chaser->position().y, 0.f, 0.06f);
  EXPECT_NEAR(w.agent->remainingDistance(), 0.f, 0.02f);
  EXPECT_EQ(w.agent->velocity(), Vec3(0.f));

  float nearest = 1e9f, furthestZ = -1e9f, fastest = 0.f;
  for (std::size_t i = 1; i < trail.size(); ++i) {
    nearest = std::min(nearest, distanceToWall(trail[i]));
    furthestZ = std::max(furthestZ, trail[i].z);
    fastest = std::max(fastest, horizontalDistance(trail[i], trail[i - 1]) / float(kFrame));
  }
  EXPECT_GT(furthestZ, 6.f) << "round the nearer end of the wall";
  EXPECT_GT(nearest, 0.3f) << "keeps about the agent's radius from the wall";
  EXPECT_LE(fastest, w.agent->speed + 1e-3f);
  // Walking round the wall is much longer than the 10 m straight line.
  EXPECT_GT(trail.size() * kFrame * w.agent->speed, 12.f);

  // Turned toward its last movement (heading +x, away from the wall's end): yaw about 90°.
  const Vec3 facing = w.chaser->forward();
  EXPECT_GT(facing.x, 0.5f);
  EXPECT_NEAR(facing.y, 0.f, 1e-4f);

  // It stays stopped.
  const Vec3 stopped = w.chaser->position();
  for (int i = 0; i < 30; ++i) w.scene.runFrame(kFrame);
  EXPECT_EQ(w.chaser->position(), stopped);
}

TEST(NavMeshAgent, ChaserGivenTheQuarrysPositionEveryFrameCatchesUpAndStops) {
  ChaseWorld w;
  Object* quarry = w.scene.createObject("Player");
  quarry->setPosition({5.f, 0.f, -4.f});
  auto* stroll = quarry->addComponent<Stroll>();
  // Added after the agent, so its destination comes after the agent's move in each frame.
  w.chaser->addComponent<Chase>()->quarry = quarry;

  for (int i = 0; i < 8 * 60; ++i) w.scene.runFrame(kFrame);  // the quarry walks to z = 4
  stroll->walking = false;
  for (int i = 0; i < 5 * 60; ++i) w.scene.runFrame(kFrame);
  EXPECT_LT(horizontalDistance(w.chaser->position(), quarry->position()), 0.05f);
  EXPECT_FALSE(w.agent->hasPath());
  EXPECT_EQ(w.agent->velocity(), Vec3(0.f));
}

TEST(NavMeshAgent, DestinationOffTheMeshGoesToTheNearestPoint) {
  ChaseWorld w({-5.f, 0.f, 0.f}, /*withWall=*/false);
  // 2 m beyond the floor's edge at z = 10: the agent goes as near as it can.
  const Vec3 beyond{-5.f, 0.f, 12.f};
  ASSERT_TRUE(w.agent->SetDestination(beyond));
  const std::optional<Vec3> nearest = w.scene.system<NavigationSystem>().mesh()->nearestPoint(beyond);
  ASSERT_TRUE(nearest);
  w.walk();
  EXPECT_FALSE(w.agent->hasPath());
  EXPECT_LT(horizontalDistance(w.chaser->position(), *nearest), 0.02f);
  EXPECT_GT(w.chaser->position().z, 8.5f);
  EXPECT_LT(w.chaser->position().z, 10.f);

  // Nothing of the mesh anywhere near: refused, and the agent stays put.
  const Vec3 here = w.chaser->position();
  EXPECT_FALSE(w.agent->SetDestination({100.f, 0.f, 100.f}));
  for (int i = 0; i < 10; ++i) w.scene.runFrame(kFrame);
  EXPECT_EQ(w.chaser->position(), here);
}

TEST(NavMeshAgent, MeshIsBuiltOnceFromTheGeometryOfShownObjects) {
  // The wall is hidden when the mesh is built: the way is straight.
  ChaseWorld w({-5.f, 0.f, 1.f}, /*withWall=*/false);
  NavigationSystem& nav = w.scene.system<NavigationSystem>();
  EXPECT_FALSE(nav.buildTried()) << "nothing is built before an agent asks";
  ASSERT_TRUE(w.agent->SetDestination({5.f, 0.f, 1.f}));
  EXPECT_EQ(nav.sourceCount(), 1);
  const NavMesh* built = nav.mesh();

  // Showing the wall later changes nothing: the mesh is built once.
  w.wall->setActive(true);
  std::vector<Vec3> trail = w.walk();
  EXPECT_EQ(nav.mesh(), built);
  EXPECT_LT(horizontalDistance(trail.back(), {5.f, 0.f, 1.f}), 0.02f);
  for (Vec3 p : trail) EXPECT_NEAR(p.z, 1.f, 1e-3f);
}

TEST(NavMeshAgent, SceneWithoutWalkableGeometryLogsOnceAndAgentsStayPut) {
  ChaseWorld w({0.f, 0.f, 0.f}, /*withWall=*/false, /*withFloor=*/false);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(w.agent->SetDestination({3.f, 0.f, 0.f}));
    w.scene.runFrame(kFrame);
  }
  EXPECT_EQ(w.chaser->position(), Vec3(0.f));
  EXPECT_FALSE(w.agent->hasPath());
  int errors = 0;
  for (const LogLine& line : w.log.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 2) << "the mesh's own reason and the scene's line, once";
  EXPECT_TRUE(
      w.log.contains("navigation: scene \"Chase\" has no navigation mesh (0 geometry sources); its agents "
                     "stay where they are"));
}

TEST(NavMeshAgent, BadSceneValuesAreNamedAndReplaced) {
  Time time;
  Log log;
  log.setEcho(false);
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Bad"};
  scene.beginBuild();
  Object* o = scene.createObject("Chaser");
  auto* agent = o->addComponent<NavMeshAgent>();
  agent->speed = -1.f;
  auto* box = o->addComponent<NavMeshSurfaceBox>();
  box->size = {0.f, 1.f, 1.f};
  scene.endBuild({o});
  EXPECT_TRUE(log.contains("/Chaser NavMeshAgent.speed: must be 0 or more, got -1; using 3.5"));
  EXPECT_EQ(agent->speed, 3.5f);
  EXPECT_FALSE(agent->SetDestination({1.f, 0.f, 0.f}));
  EXPECT_TRUE(
      log.contains("/Chaser NavMeshSurfaceBox.size: must be positive and finite after the object's scale, "
                   "got (0, 1, 1); the box is left out of the navigation mesh"));
}

}  // namespace
}  // namespace vl
