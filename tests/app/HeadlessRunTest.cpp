/*
 * Runs the program through run() with prepared Options and judges it by its exit code and the JSON
 * dump it leaves in a temporary folder. The fixture builds options for the EngineTest scene, and
 * each test changes what it needs. The codes expected are 0 for a good run, 2 for a scene or
 * script that cannot be used, and 1 for errors met while running or validating.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "HeadlessRun.hpp"
#include "Runner.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

struct HeadlessRun : test::HeadlessRunTest {
  const fs::path& dir = folder.path();

  // At the command line's own frame time (no --dt).
  Options options(std::uint64_t frames) {
    Options o = folder.headless("EngineTest", frames);
    o.dt = Options().dt;
    return o;
  }
  nlohmann::json dump() { return folder.dump(); }
  void write(const fs::path& file, const std::string& text) { test::TempFolder::writeAt(file, text); }
};

TEST_F(HeadlessRun, DumpTellsTheFinalState) {
  ASSERT_EQ(run(options(120), "vaultline"), 0);
  nlohmann::json d = dump();
  EXPECT_EQ(d["frame"], 120);
  // 120 frames at the default frame time of 1/60 s make 2 seconds.
  EXPECT_NEAR(d["time"].get<double>(), 2.0, 1e-6);
  EXPECT_EQ(d["timeScale"], 1.0);
  EXPECT_NEAR(d["fixedDeltaTime"].get<double>(), 0.02, 1e-7);
  EXPECT_EQ(d["scene"], "EngineTest");
  bool sawEye = false, sawHidden = false;
  for (const auto& o : d["objects"]) {
    if (o["path"] == "/Rig/Eye") {
      sawEye = true;
      EXPECT_EQ(o["tag"], "fppCamera");
      EXPECT_EQ(o["active"], true);
      EXPECT_NEAR(o["position"][1].get<double>(), 1.8, 1e-5);
      EXPECT_EQ(o["components"]["Camera"]["fieldOfView"], 70.0);
    }
    // Stays false both when /Hidden is absent from the dump and when it is listed as active, so
    // the dump has to list inactive objects too.
    if (o["path"] == "/Hidden") sawHidden = o["active"] == false;
  }
  EXPECT_TRUE(sawEye);
  EXPECT_TRUE(sawHidden);
  EXPECT_TRUE(d["prefs"].is_object());
  EXPECT_TRUE(d["log"].is_array());
}

TEST_F(HeadlessRun, BadInputGetsAClearMessageAndANonZeroExit) {
  Options unknownScene = options(1);
  unknownScene.scene = "NoSuchScene";
  EXPECT_EQ(run(unknownScene, "vaultline"), 2);

  Options badScript = options(1);
  write(dir / "bad.input", "press Jump at ten\n");
  badScript.input = dir / "bad.input";
  EXPECT_EQ(run(badScript, "vaultline"), 2);

  // A call of an object that is not there is logged with the script line.
  Options missingObject = options(3);
  write(dir / "call.input", "# one call\ncall /Nobody Camera.Reset at 1\n");
  missingObject.input = dir / "call.input";
  EXPECT_EQ(run(missingObject, "vaultline"), 1);
  nlohmann::json d = dump();
  ASSERT_EQ(d["errors"].size(), 1u);
  EXPECT_EQ(d["errors"][0], (dir / "call.input").string() + ":2: there is no object /Nobody in scene EngineTest");
}

TEST_F(HeadlessRun, ValidateChecksEverySceneAndTemplate) {
  Options o = options(1);
  o.headless = false;
  o.validate = true;
  EXPECT_EQ(run(o, "vaultline"), 0);

  // A copy of the asset folder with one broken scene fails validation.
  fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // The list has to name the scene for the check to reach it; what fails is Broken.json, where
  // fieldOfView gets a word instead of a number.
  write(assets / "scenes" / "scenes.json", R"([{"name": "Broken", "file": "scenes/Broken.json"}])");
  write(assets / "scenes" / "Broken.json",
        R"({"objects": [{"name": "Lava", "components": {"Camera": {"fieldOfView": "wide"}}}]})");
  o.assets = assets;
  EXPECT_EQ(run(o, "vaultline"), 1);
}

}  // namespace
}  // namespace vl
