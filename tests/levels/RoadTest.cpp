// The road of one level, as a player takes it: the test menu's level window,
// a mode, the test level played from its start through a death and four
// pickups to the finish, its results, and the transition back to the menu with
// the next levels open. Played by the frame loop from the shipped input script,
// watched frame by frame, then replayed headless for the dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FrameLoop.hpp"
#include "FrameWatcher.hpp"
#include "GameWorld.hpp"
#include "HeadlessRun.hpp"
#include "Runner.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/LoadLevels.hpp"
#include "levelflow/SceneTransition.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRoad = fs::path(VL_TEST_ASSETS) / "input" / "testmenu-road.input";
const fs::path kFinish = fs::path(VL_TEST_ASSETS) / "input" / "lvl001test1-finish.input";
constexpr int kRoadFrames = 800;

using Watcher = FrameWatcher;

std::string text(Scene& s, const std::string& path) { return s.findPath(path)->getComponent<UiText>()->text; }
bool shown(Scene& s, const std::string& path) { return s.findPath(path)->activeInHierarchy(); }

struct ModeReset {
  ~ModeReset() {
    GameMode_modeStatic::gameMode.clear();
    SceneTransition::shouldPlayOpeningAnimation = false;
  }
};

struct RoadTest : HeadlessRunTest {
  ModeReset reset;
};

TEST_F(RoadTest, MenuModeLevelFinishAndBackToTheMenuWithTheNextLevelsOpen) {
  GameWorld w;
  ASSERT_TRUE(w.load("TestMenu"));
  const Options o = folder.headless("TestMenu", kRoadFrames, kRoad);
  FrameLoop loop(o, w.engine);
  ASSERT_TRUE(loop.readScript());

  int levelAt = -1, finishAt = -1, menuAgainAt = -1;
  std::string marks, results, deaths;
  Watcher watch(w.engine, [&](int f, Scene& s) {
    if (s.name() == "lvl001test1" && levelAt < 0) levelAt = f;
    if (s.name() == "MainMenu" && levelAt >= 0 && menuAgainAt < 0) menuAgainAt = f;
    if (s.name() != "lvl001test1" || finishAt >= 0) return;
    auto* finish = s.findPath("/LevelFlow/Finish")->getComponent<EndLevelTrigger>();
    if (!finish->isLevelEnd) return;
    finishAt = f;
    const std::string panel = "/LevelFlow/LevelComplete_Canvas/PanelEndDie/";
    for (const char* target : {"Hard", "Normal", "Easy"}) {
      EXPECT_NE(shown(s, panel + target + "/Open"), shown(s, panel + target + "/Close")) << target;
      marks += shown(s, panel + target + "/Open") ? target[0] : '-';
    }
    results = text(s, panel + "Result");
    deaths = text(s, "/LevelFlow/ModeCanvas/PanelDie/Counter");
    EXPECT_TRUE(shown(s, "/LevelFlow/LevelComplete_Canvas"));
    EXPECT_TRUE(shown(s, "/Notices/Notice_LevelEndCanvas"));
    EXPECT_FALSE(shown(s, "/LevelFlow/LevelComplete_Canvas/PanelEndTime"));
    EXPECT_EQ(text(s, panel + "Hard/Target"), "0");
    EXPECT_EQ(text(s, panel + "Normal/Target"), "1");
    EXPECT_EQ(text(s, panel + "Easy/Target"), "3");
    EXPECT_EQ(w.engine.prefs().getInt("season1_TrainingBegin"), 1);
  });
  EXPECT_EQ(loop.run(watch), 0);

  EXPECT_EQ(GameMode_modeStatic::gameMode, "die");
  EXPECT_EQ(levelAt, 36);       // the button at frame 10, then 0.5 s of closing clip
  EXPECT_EQ(finishAt, 705);     // the finish in frame 704
  EXPECT_EQ(menuAgainAt, 786);  // the Menu button at 760, then 0.5 s of closing clip
  EXPECT_EQ(marks, "-NE");      // one death: normal and easy, not hard
  EXPECT_EQ(results, "1");
  EXPECT_EQ(deaths, "1");

  // The level-complete screen's Menu button leads to the main menu, whose level window now shows the finish.
  Scene& menu = *w.engine.scene();
  ASSERT_EQ(menu.name(), "MainMenu");
  auto* levels = menu.findComponent<LoadLevels>();
  ASSERT_NE(levels, nullptr);
  auto mark = [&](const std::string& field) { return levels->type().field(field)->get(*levels).as<Ref<Object>>(); };
  for (const char* level : {"TrainingBegin", "LavaTown", "Ruins", "FantasyDino"}) {
    const std::string l = level;
    EXPECT_EQ(mark(l + "_CLOSED")->activeSelf(), l == "FantasyDino") << level;
    EXPECT_EQ(mark(l + "_Passed")->activeSelf(), l == "TrainingBegin") << level;
  }
  for (const LogLine& l : w.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(RoadTest, TheTestLevelPlayedAloneFinishesInTimeModeWithEveryPickup) {
  GameWorld w;
  ASSERT_TRUE(w.load("lvl001test1"));
  const Options o = folder.headless("lvl001test1", 720, kFinish);
  FrameLoop loop(o, w.engine);
  ASSERT_TRUE(loop.readScript());
  Watcher watch(w.engine, [](int, Scene&) {});
  EXPECT_EQ(loop.run(watch), 0);
  Scene& s = *w.engine.scene();
  auto* stats = s.findPath("/LevelFlow/Statistics")->getComponent<GameMode_statistics>();
  EXPECT_EQ(stats->counter_PlayerDie, 1);
  EXPECT_FLOAT_EQ(stats->counter_CollectObject, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(s.findPath("/Pickup" + std::to_string(i))->activeSelf()) << i;
  // The stopwatch stopped at the finish: the results show the frozen time, rated against 14 / 20 / 30 s.
  const std::string panel = "/LevelFlow/LevelComplete_Canvas/PanelEndTime/";
  EXPECT_TRUE(shown(s, panel + "Hard/Open"));
  EXPECT_TRUE(shown(s, panel + "Easy/Open"));
  EXPECT_EQ(text(s, panel + "Result"), text(s, "/LevelFlow/ModeCanvas/PanelTime/Counter"));
  EXPECT_EQ(text(s, panel + "Result").substr(0, 5), "00:13");
  EXPECT_EQ(text(s, panel + "Hard/Target"), "00:14:00");
  EXPECT_FALSE(s.findPath("/PlayerContainer/Player/Model")->activeSelf());
}

TEST_F(RoadTest, TheHeadlessReplayDumpEndsInTheMenuWithTheLevelRecorded) {
  ASSERT_EQ(run(folder.headless("TestMenu", kRoadFrames, kRoad), "vaultline"), 0);
  const nlohmann::json d = folder.dump();
  EXPECT_EQ(d["scene"], "MainMenu");
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  EXPECT_EQ(d["prefs"]["season1_TrainingBegin"]["value"], 1);
  // The level's window, asked for by its Menu button, shows what it opened.
  const nlohmann::json* levels = nullptr;
  for (const auto& obj : d["objects"])
    if (obj["components"].contains("LoadLevels")) levels = &obj["components"]["LoadLevels"];
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ((*levels)["points_season1_WorldApocalypse"], 1);
}

}  // namespace
}  // namespace vl::test
