// Scenes that lack what the game's components cannot do without load, run
// headless and end like any other: the component that misses its part is
// switched off (or idles) with one line naming the file, the object, the
// component and what is missing, and the scene check names it beforehand.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "Runner.hpp"
#include "TempAssets.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/scenes/SceneChecks.hpp"
#include "platform/scenes/SceneFile.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Hostile {
  const char* name;
  json objects;
  const char* logged;     // the start of the error line the run logs
  const char* validated;  // the start of the line the scene check gives; empty: none
};

bool anyStartsWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& l : lines)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

TEST(HostileScenes, LoadAndRunWithoutAbortingAndNameWhatIsMissing) {
  const json ground = {{"template", "templates/Ground.json"}};
  const json start = {{"name", "Start"}, {"tag", "StartPosition"}, {"position", {0, 3, 0}}};
  const json trap = {{"template", "templates/Trap.json"}, {"position", {0, 0.5, 0}}};
  const json rig = {{"template", "templates/PlayerRig.json"}};
  const json rigWithoutShake = {{"template", "templates/PlayerRig.json"},
                                {"overrides", {{"Player", {{"PlayerHealth", {{"ShakeCam", nullptr}}}}}}}};
  const json crateTaggedPlayer = {
      {"name", "Crate"},
      {"tag", "Player"},
      {"position", {0, 3, 0}},
      {"components", {{"BoxCollider", {{"size", {1, 1, 1}}}}, {"Rigidbody", json::object()}}}};
  const json checkpoint = {{"template", "templates/Checkpoint.json"}, {"position", {0, 1, 0}}};
  // Each number fits a float; the world position they make does not.
  const json tooFar = {
      {"name", "Far"},
      {"scale", {10, 10, 10}},
      {"children",
       {{{"name", "Out"}, {"position", {3e38, 0, 0}}, {"components", {{"BoxCollider", {{"size", {1, 1, 1}}}}}}}}}};

  const std::vector<Hostile> cases = {
      {"no start position",
       {ground, rig, trap},
       "assets/scenes/hostile.json: /PlayerContainer/Player Checkpoints.start: a reference that is not set (or whose "
       "object is gone) was used; not set: StartPosition",
       "assets/scenes/hostile.json: /PlayerContainer/Player Checkpoints: needs a shown object tagged "
       "\"StartPosition\" in the scene; there is none"},
      {"a rig without its camera shake dies on a trap",
       {ground, start, rigWithoutShake, trap},
       "assets/scenes/hostile.json: /PlayerContainer/Player PlayerHealth.ShakeCam: is required",
       "assets/scenes/hostile.json: /PlayerContainer/Player PlayerHealth.ShakeCam: is required"},
      {"a checkpoint reached by a player without checkpoints",
       {ground, crateTaggedPlayer, checkpoint},
       "assets/scenes/hostile.json: /Checkpoint/Volume CheckpointTrigger.onTriggerEnter: a reference that is not set "
       "(or whose object is gone) was used; not set: Checkpoints",
       ""},
      {"a collider too far out to be a number",
       {ground, tooFar},
       "assets/scenes/hostile.json: /Far/Out BoxCollider: its world position or scale is too large to be a number; "
       "the collider stays off",
       ""},
      // The components' own complaints about their values read as the loader's lines do.
      {"a finish that saves no level's progress",
       {ground, {{"name", "Finish"}, {"components", {{"EndLevelTrigger", {{"keySaveLevel", "season1_Nowhere"}}}}}}},
       "assets/scenes/hostile.json: /Finish EndLevelTrigger.keySaveLevel: \"season1_Nowhere\" is not a level's "
       "progress key",
       ""},
      {"a riding platform in a scene with nobody to carry",
       {ground,
        {{"name", "Lift"},
         {"components", {{"BoxCollider", {{"isTrigger", true}}}, {"PlatformAttach", json::object()}}}}},
       "assets/scenes/hostile.json: /Lift PlatformAttach.PlayerContainer: no object tagged \"PlayerContainer\"",
       ""},
      {"a shape that is not built in",
       {ground, {{"name", "Thing"}, {"components", {{"MeshRenderer", {{"shape", "cube"}}}}}}},
       "assets/scenes/hostile.json: /Thing MeshRenderer.shape: \"cube\" is not a built-in shape",
       ""},
  };

  test::TempAssets assets;
  fs::copy(VL_TEST_ASSETS, assets.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  registerAllComponents();
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    assets.write("scenes/hostile.json", json{{"objects", c.objects}}.dump());
    EngineDef def;
    def.assetRoot = assets.root();
    def.memoryPrefs = true;
    def.echoLog = false;
    def.registerAssets = registerAllAssets;
    Engine engine(def);

    const SceneParse parse = parseSceneFile(engine.assets(), "scenes/hostile.json");
    ASSERT_TRUE(parse) << parse.errors.front();
    const std::vector<std::string> checked = checkSceneData(*parse.scene);
    if (*c.validated)
      EXPECT_TRUE(anyStartsWith(checked, c.validated)) << (checked.empty() ? "no line" : checked.front());
    else
      EXPECT_TRUE(checked.empty()) << checked.front();

    Scene& scene = engine.scenes().replaceWithEmpty("Hostile");
    ASSERT_TRUE(loadSceneInto(scene, "scenes/hostile.json"));
    // Three seconds: whatever falls has landed, and a death has come back.
    for (int i = 0; i < 180; ++i) {
      engine.input().beginFrame(std::uint64_t(i), 1.f / 60);
      engine.frame(1.0 / 60);
    }
    ASSERT_NE(engine.scene(), nullptr);
    std::vector<std::string> errors;
    for (const LogLine& l : engine.log().lines())
      if (l.level == LogLevel::Error) errors.push_back(l.text);
    EXPECT_TRUE(anyStartsWith(errors, c.logged)) << (errors.empty() ? "no error" : errors.front());
    EXPECT_EQ(errors.size(), 1u);
  }
}

}  // namespace
}  // namespace vl
