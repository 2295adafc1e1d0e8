// Baking a scene's navigation mesh, and --validate's warning when the baked
// mesh is missing, out of date or damaged; the game then builds the mesh and
// says so in one line.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "NavBake.hpp"
#include "TempAssets.hpp"
#include "platform/scenes/SceneFile.hpp"

namespace vl {
namespace {

std::string chaseScene(float groundX) {
  return R"({"objects": [
    {"name": "Ground", "position": [)" +
         std::to_string(groundX) + R"(, -0.5, 0], "components": {"NavMeshSurfaceBox": {"size": [20, 1, 20]}}},
    {"name": "Chaser", "position": [0, 0, 0], "components": {"NavMeshAgent": {}}}]})";
}

// A scene list of one chase, whose name needs quoting in a command.
struct ChaseAssets : test::TempAssets {
  ChaseAssets() {
    write("scenes/scenes.json", R"j([{"name": "Chase (hard)", "file": "scenes/Chase.json"}])j");
    write("scenes/Chase.json", chaseScene(0));
  }
};

struct NavBake : ::testing::Test {
  ChaseAssets assets;
  Engine engine{[this] {
    EngineDef d = test::GameWorld::def();
    d.assetRoot = assets.root();
    return d;
  }()};
  std::string warning() {
    SceneParse parsed = parseSceneFile(engine.assets(), "scenes/Chase.json");
    EXPECT_TRUE(parsed);
    return parsed ? navBakeWarning(engine, "Chase (hard)", *parsed.scene) : "";
  }
  // The lines the last load logged about the navigation mesh.
  std::vector<std::string> navigationLines() {
    std::vector<std::string> lines;
    for (const LogLine& e : engine.log().lines())
      if (e.text.find("navigation") != std::string::npos) lines.push_back(e.text);
    return lines;
  }
};

TEST(NavBakeCommand, QuotesANameTheShellWouldSplit) {
  EXPECT_EQ(NavigationSystem::bakeCommand("DinoTerror"), "vaultline --bake-nav DinoTerror");
  EXPECT_EQ(NavigationSystem::bakeCommand("lvl002 (1_hard)"), "vaultline --bake-nav 'lvl002 (1_hard)'");
  EXPECT_EQ(NavigationSystem::bakeCommand("Rex's $den"), "vaultline --bake-nav 'Rex'\\''s $den'");
}

TEST_F(NavBake, ABakedMeshIsUsedUntilItsSceneChanges) {
  const std::string command = "vaultline --bake-nav 'Chase (hard)'";
  EXPECT_EQ(warning(),
            "assets/scenes/Chase.json: warning: its baked navigation mesh assets/navmesh/Chase (hard).navmesh "
            "is missing; bake it with " +
                command + " (python3 tools/make-levels.py bakes every scene)");

  EXPECT_EQ(scenesWithNavAgents(engine), std::vector<std::string>{"Chase (hard)"});
  ASSERT_EQ(bakeNavMeshes(engine, {"Chase (hard)"}), 0);
  engine.log().clear();
  EXPECT_EQ(warning(), "");
  EXPECT_EQ(engine.scene()->system<NavigationSystem>().baked(), NavigationSystem::Baked::Used);
  EXPECT_TRUE(navigationLines().empty());

  // The ground moved: the mesh is built, with one line that says why.
  assets.write("scenes/Chase.json", chaseScene(0.5f));
  engine.log().clear();
  const std::string stale = warning();
  EXPECT_NE(stale.find("assets/navmesh/Chase (hard).navmesh is out of date (it was baked from other geometry or build "
                       "settings); bake it with " +
                       command),
            std::string::npos)
      << stale;
  EXPECT_NE(engine.scene()->system<NavigationSystem>().mesh(), nullptr);
  ASSERT_EQ(navigationLines().size(), 1u);
  EXPECT_EQ(navigationLines()[0].rfind("navigation: scene \"Chase (hard)\": its baked mesh assets/navmesh/Chase (hard)"
                                       ".navmesh is out of date",
                                       0),
            0u);

  // A damaged file is named as such.
  assets.write("navmesh/Chase (hard).navmesh", "VLNAVMSH");
  engine.log().clear();
  EXPECT_NE(warning().find("Chase (hard).navmesh is damaged (it is cut short inside its header)"), std::string::npos);
  EXPECT_EQ(navigationLines().size(), 1u);
  EXPECT_NE(engine.scene()->system<NavigationSystem>().mesh(), nullptr);
}

}  // namespace
}  // namespace vl
