// Runs of the game from its first scene, as the executable makes them: input
// scripts click the menus' controls, and the dump tells what came of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Runner.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

struct GameRun : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("vl-menus-run-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  Options options(const fs::path& script, std::uint64_t frames) {
    Options o;
    o.headless = true;
    o.frames = frames;
    o.dt = 0.02;
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.dump = dir / "out.json";
    o.input = script;
    return o;
  }
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  nlohmann::json dump() {
    std::ifstream in(dir / "out.json");
    return nlohmann::json::parse(in);
  }
};

TEST_F(GameRun, LeavingThroughTheExitPanelEndsAHeadlessRunWithItsDump) {
  const fs::path script = write("exit.input",
                                "call /canvas_mainButtons/Exit Button.Click at 3\n"
                                "call /canvas_exitGame/Yes Button.Click at 5\n");
  Options o = options(script, 1000);
  o.scene = "MainMenu";
  ASSERT_EQ(run(o, "vaultline"), 0);
  nlohmann::json d = dump();
  EXPECT_EQ(d["frame"], 6) << "the frame after the click does not run";
  EXPECT_EQ(d["scene"], "MainMenu");
  EXPECT_TRUE(d["errors"].empty()) << d["errors"].dump();
}

}  // namespace
}  // namespace vl::test
