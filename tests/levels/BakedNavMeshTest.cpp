// Every scene of the list with agents ships its navigation mesh baked, and the
// baked mesh is the one the game would build: a level changed without baking
// again fails here with the command that bakes it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GameWorld.hpp"
#include "NavBake.hpp"

namespace vl {
namespace {

TEST(BakedNavMesh, EveryCommittedMeshFitsItsSceneAndIsTheBuiltOne) {
  test::GameWorld w;
  const std::vector<std::string> scenes = scenesWithNavAgents(w.engine);
  // The chasers' levels at least.
  for (const char* level : {"FantasyDino", "DinoTerror", "FinalFantasy"})
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), level), scenes.end()) << level;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::string how = "bake it again with python3 tools/make-levels.py (or " +
                            NavigationSystem::bakeCommand(scene) + ") and commit it";
    NavigationSystem* shipped = firstNavMesh(w.engine, scene, true);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->baked(), NavigationSystem::Baked::Used) << shipped->bakedNote() << ": " << how;

    NavigationSystem* built = firstNavMesh(w.engine, scene, false);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->mesh(), nullptr);
    std::ifstream in(std::string(VL_TEST_ASSETS) + "/" + NavigationSystem::bakedPath(scene), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(built->mesh()->bakedFile() == file)
        << "the mesh built now differs from " << NavigationSystem::bakedPath(scene) << ": " << how;
  }
}

}  // namespace
}  // namespace vl
