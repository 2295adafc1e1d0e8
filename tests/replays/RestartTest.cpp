#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "HeadlessRun.hpp"
#include "Runner.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

struct Restart : test::HeadlessRunTest {
  // The dump of a headless run of the scene; script: the input script's text.
  nlohmann::json play(const std::string& scene, std::uint64_t frames, const std::string& script = "") {
    const fs::path input = script.empty() ? fs::path() : folder.write("run.input", script);
    EXPECT_EQ(run(folder.headless(scene, frames, input), "vaultline"), 0);
    return folder.dump();
  }
  static const nlohmann::json& object(const nlohmann::json& d, const std::string& path) {
    for (const auto& o : d["objects"])
      if (o["path"] == path) return o;
    static const nlohmann::json none;
    ADD_FAILURE() << "no object " << path;
    return none;
  }
};

// R (and the gamepad's Back, and the pause menu's Restart, which run the same
// operation) loads the level anew between two frames: the frame after the
// press is the level's first frame again.
TEST_F(Restart, TheFrameAfterRIsTheLevelsFirstFrameAgain) {
  const nlohmann::json fresh = play("HazardsDemo", 1);
  const nlohmann::json later = play("HazardsDemo", 250);
  const nlohmann::json restarted = play("HazardsDemo", 251, "key R at 249\n");
  // The lava had risen and the spawners had made crates.
  const double freshLava = object(fresh, "/LavaPad/Lava")["position"][1];
  EXPECT_GT(double(object(later, "/LavaPad/Lava")["position"][1]), freshLava + 0.1);
  EXPECT_GT(later["objects"].size(), fresh["objects"].size());
  // After the restart: the lava at its start, no crate left, and every object as on a fresh first frame.
  EXPECT_EQ(object(restarted, "/LavaPad/Lava")["position"], object(fresh, "/LavaPad/Lava")["position"]);
  ASSERT_EQ(restarted["objects"].size(), fresh["objects"].size());
  for (std::size_t i = 0; i < fresh["objects"].size(); ++i)
    EXPECT_EQ(restarted["objects"][i]["path"], fresh["objects"][i]["path"]);
}

TEST_F(Restart, TheStopwatchAndTheStatisticsStartAgain) {
  const std::string walk = "hold Vertical 1 frames 10-300\npress Jump at 33\n";
  auto statistics = [&](const nlohmann::json& d) {
    for (const auto& o : d["objects"])
      if (o["components"].contains("GameMode_statistics")) return o["components"]["GameMode_statistics"];
    ADD_FAILURE() << "no statistics";
    return nlohmann::json();
  };
  const nlohmann::json before = statistics(play("lvl001test1", 300, walk));
  EXPECT_GT(double(before["timer"]), 5.0);
  EXPECT_GT(double(before["counter_CollectObject"]), 0.0);
  // "Restart" is R and the gamepad's Back; frame 300 is the restarted level's first.
  const nlohmann::json after = statistics(play("lvl001test1", 301, walk + "press Restart at 299\n"));
  EXPECT_NEAR(double(after["timer"]), 0.02, 1e-6);
  EXPECT_EQ(after["counter_CollectObject"], 0.0);
  EXPECT_EQ(after["counter_PlayerDie"], 0);
}

}  // namespace
}  // namespace vl
