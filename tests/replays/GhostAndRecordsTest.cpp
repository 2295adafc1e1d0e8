#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "FrameLoop.hpp"
#include "GameWorld.hpp"
#include "TempFolder.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "platform/core/Object.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiText.hpp"
#include "replays/RunSession.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VL_TEST_ASSETS;
const fs::path kCommitted = kAssets / "input" / "lvl001test1.replay";

// The finish script with every frame number moved by `shift` frames.
std::string shiftedFinish(int shift) {
  std::ifstream in(kAssets / "input" / "lvl001test1-finish.input");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::string out;
  const std::regex number(R"((at |frames |-)(\d+))");
  auto it = std::sregex_iterator(all.begin(), all.end(), number);
  std::size_t from = 0;
  for (; it != std::sregex_iterator(); ++it) {
    out += all.substr(from, std::size_t(it->position()) - from);
    out += (*it)[1].str() + std::to_string(std::stoi((*it)[2].str()) + shift);
    from = std::size_t(it->position() + it->length());
  }
  return out + all.substr(from);
}

// A level run from the finish script in a data folder of its own, whose best
// run (if any) is the committed replay.
struct Played {
  const test::TempFolder dir{"vl-ghost"};
  std::unique_ptr<Engine> engine;
  std::unique_ptr<RunSession> session;

  explicit Played(bool withBest, const std::function<void(PrefStore&)>& prefs = {}) {
    fs::create_directories(dir / "replays");
    if (withBest) fs::copy_file(kCommitted, dir / "replays" / "lvl001test1-time-best.replay");
    EngineDef def = test::GameWorld::def();
    def.memoryPrefs = false;
    def.dataDir = dir.path();
    engine = std::make_unique<Engine>(def);
    if (prefs) prefs(engine->prefs());
    session = std::make_unique<RunSession>(
        *engine, RunSessionDef{.folder = dir / "replays", .gameVersion = "test", .committed = kAssets / "input"});
    GameMode_modeStatic::gameMode = "";
    EXPECT_TRUE(engine->scenes().loadNow("lvl001test1"));
  }
  ~Played() {
    session.reset();
    engine.reset();
  }
  // Plays the script for `frames` frames of 0.02 s.
  void play(const std::string& script, std::uint64_t frames) {
    Options o;
    o.input = dir.write("run.input", script);
    o.dt = 0.02;
    o.frames = frames;
    FrameLoop loop(o, *engine, session.get());
    ASSERT_TRUE(loop.readScript());
    struct Fixed : FrontEnd {
      std::uint64_t defaultFrames() const override { return 0; }
      double frameTime(std::uint64_t) override { return 0.02; }
    } front;
    ASSERT_EQ(loop.run(front), 0);
  }
};

TEST(Ghost, SplitsAreTakenAgainstTheBestRunAtEachCheckpoint) {
  const ReplayRead best = readReplayFile(kCommitted);
  ASSERT_TRUE(best) << best.error;
  ASSERT_EQ(best.replay->splits.size(), 2u);
  // The same run: level with the best; the same run half a second late: behind by 0.50.
  const std::pair<int, const char*> cases[] = {{0, "\u00b10.00"}, {25, "+0.50"}};
  for (const auto& [shift, split] : cases) {
    Played p(true);
    p.play(shiftedFinish(shift), 720 + std::uint64_t(shift));
    ASSERT_TRUE(p.session->outcome());
    EXPECT_TRUE(p.session->outcome()->result.finished) << shift;
    EXPECT_EQ(p.session->outcome()->lastSplit, split) << shift;
  }
  // Without a best run there is nothing to compare.
  Played first(false);
  first.play(shiftedFinish(0), 720);
  EXPECT_EQ(first.session->outcome()->lastSplit, "");
  EXPECT_EQ(first.engine->scene()->findPath("/Ghost"), nullptr);
}

TEST(Ghost, TheGhostFollowsTheBestRunsPath) {
  const ReplayRead best = readReplayFile(kCommitted);
  ASSERT_TRUE(best) << best.error;
  Played p(true);
  // Standing still for 3 s while the ghost runs on.
  p.play("", 150);
  Object* ghost = p.engine->scene()->findPath("/Ghost");
  ASSERT_NE(ghost, nullptr);
  const auto& path = best.replay->path;
  const auto at = std::find_if(path.begin(), path.end(), [](const ReplaySample& s) { return s.time >= 2.999; });
  ASSERT_NE(at, path.end());
  // Within one frame of the run's movement (about 0.12 m at its speed).
  EXPECT_NEAR(glm::distance(ghost->position(), at->position), 0.f, 0.15f);
  EXPECT_GT(glm::distance(ghost->position(), path.front().position), 3.f);
}

TEST(Records, AFinishSetsTheRecordsAndAnAssistedRunSetsNone) {
  {
    Played p(false);
    p.play(shiftedFinish(0), 720);
    const auto& o = *p.session->outcome();
    EXPECT_TRUE(o.records.time && o.records.deaths && o.records.pickups);
    EXPECT_FALSE(o.records.developer);  // level with the committed time, not better
    EXPECT_EQ(p.engine->prefs().getInt("record_lvl001test1_time_mostPickups"), 4);
    EXPECT_TRUE(fs::exists(p.dir / "replays" / "lvl001test1-time-best.replay"));
  }
  for (const char* assist : {"assistInvincible", "assistExtraAirJump", "assistGameSpeed"}) {
    Played p(false, [&](PrefStore& prefs) { prefs.setInt(assist, std::string(assist) == "assistGameSpeed" ? 80 : 1); });
    p.play(shiftedFinish(0), 900);
    ASSERT_TRUE(p.session->outcome()) << assist;
    const auto& o = *p.session->outcome();
    EXPECT_TRUE(o.assists.any()) << assist;
    // At 80 % the script's timing no longer fits the level; the others finish.
    if (std::string(assist) != "assistGameSpeed") {
      EXPECT_TRUE(o.result.finished) << assist;
    }
    EXPECT_FALSE(o.records.any()) << assist;
    EXPECT_FALSE(p.engine->prefs().hasKey("record_lvl001test1_time_bestTime")) << assist;
    EXPECT_FALSE(fs::exists(p.dir / "replays" / "lvl001test1-time-best.replay")) << assist;
    // The run is kept as the last, assists and all, and replays with them.
    const ReplayRead last = readReplayFile(p.dir / "replays" / "lvl001test1-time-last.replay");
    ASSERT_TRUE(last) << last.error;
    EXPECT_EQ(last.replay->assists, o.assists);
    if (std::string(assist) == "assistGameSpeed") {
      EXPECT_EQ(last.replay->frames.back().dt, 0.016);
    }
  }
}

// The level-complete screen's records and marks speak the player's language.
TEST(Records, TheLevelCompleteScreenSaysWhatTheRunEarnedInThePlayersLanguage) {
  const std::pair<const char*, const char*> languages[] = {{"en", "new record: time, deaths, pickups"},
                                                           {"de", "neuer Rekord: Zeit, Tode, Funde"}};
  for (const auto& [language, marks] : languages) {
    Played p(false, [&](PrefStore& prefs) { prefs.setString("chosenLanguage", language); });
    p.play(shiftedFinish(0), 720);
    ASSERT_TRUE(p.session->outcome() && p.session->outcome()->result.finished) << language;
    const std::string screen = "/LevelFlow/LevelComplete_Canvas/RunMarks/";
    auto text = [&](const std::string& name) {
      return p.engine->scene()->findPath(screen + name)->getComponent<UiText>()->text;
    };
    EXPECT_EQ(text("Marks"), marks);
    EXPECT_NE(text("Records").find(std::string(language) == "de" ? "Bestzeit 00:13" : "best 00:13"), std::string::npos)
        << text("Records");
  }
}

// The best time kept is the finish time the stopwatch shows, to the
// hundredth (the level clock also counts the finish's own frame).
TEST(Records, TheBestTimeIsTheTimeTheStopwatchShows) {
  Played p(false);
  p.play(shiftedFinish(0), 720);
  ASSERT_TRUE(p.session->outcome() && p.session->outcome()->result.finished);
  auto text = [&](const std::string& path) { return p.engine->scene()->findPath(path)->getComponent<UiText>()->text; };
  const std::string shown = text("/LevelFlow/LevelComplete_Canvas/PanelEndTime/Result");
  EXPECT_EQ(GameMode_statistics::stopwatchText(float(p.session->outcome()->result.time)), shown);
  EXPECT_EQ(GameMode_statistics::stopwatchText(p.engine->prefs().getFloat("record_lvl001test1_time_bestTime")), shown);
  EXPECT_NE(text("/LevelFlow/LevelComplete_Canvas/RunMarks/Records").find("best " + shown), std::string::npos);
}

// The pause menu's "Watch the best run": the best run plays from the level's
// start to its recorded finish in the player's place, sets no record and
// leaves the player's settings as they were; the level-complete screen's
// Restart from there plays the level again. Without a best run the button cannot be pressed.
TEST(WatchBest, TheBestRunPlaysToItsFinishAndARestartPlaysTheLevelAgain) {
  const ReplayRead best = readReplayFile(kCommitted);
  ASSERT_TRUE(best) << best.error;
  const std::string watch =
      "call /PauseMenu PauseController.PauseLevel at 40\n"
      "call /PauseMenu/PauseCanvas/WatchBestButton WatchBestRun.WatchBest at 45\n";
  {
    Played none(false);
    none.play(watch, 60);
    EXPECT_FALSE(none.session->watching());
    auto* button = none.engine->scene()->findPath("/PauseMenu/PauseCanvas/WatchBestButton")->getComponent<Button>();
    EXPECT_FALSE(button->interactable);
  }
  Played p(true, [](PrefStore& prefs) { prefs.setFloat("SliderSensX", 0.55f); });
  p.play(watch, 46 + best.replay->frames.size() + 30);
  EXPECT_TRUE(p.session->watching());
  EXPECT_FALSE(p.engine->scene()->findPath("/PauseMenu/GameplayCanvas/TouchControls/JumpButton")->activeSelf())
      << "the on-screen buttons would press for the watched run";
  ASSERT_TRUE(p.session->outcome());
  const RunOutcome& o = *p.session->outcome();
  EXPECT_TRUE(o.result.finished);
  EXPECT_EQ(o.result.time, best.replay->result.time);
  EXPECT_EQ(o.result.deaths, best.replay->result.deaths);
  EXPECT_EQ(o.result.pickups, best.replay->result.pickups);
  EXPECT_FALSE(o.records.any());
  EXPECT_FALSE(p.engine->prefs().hasKey("record_lvl001test1_time_bestTime"));
  EXPECT_EQ(p.engine->scene()->findPath("/LevelFlow/LevelComplete_Canvas/RunMarks/Marks")->getComponent<UiText>()->text,
            "replay");
  // The run the player left for the watch is kept as the last one, unfinished.
  const ReplayRead last = readReplayFile(p.dir / "replays" / "lvl001test1-time-last.replay");
  ASSERT_TRUE(last) << last.error;
  EXPECT_FALSE(last.replay->result.finished);
  EXPECT_EQ(last.replay->frames.size(), 40u);

  const std::uint64_t now = p.engine->time().frameCount();
  p.play("call /LevelFlow/LevelComplete_Canvas/RestartButton Button.Click at " + std::to_string(now + 1) + "\n", 80);
  EXPECT_FALSE(p.session->watching());
  EXPECT_FALSE(p.session->replaying());
  // The level played again was recorded as the player's run.
  const ReplayRead again = readReplayFile(p.dir / "replays" / "lvl001test1-time-last.replay");
  ASSERT_TRUE(again) << again.error;
  EXPECT_GT(again.replay->frames.size(), 10u);
  EXPECT_LT(again.replay->frames.size(), 80u);
  EXPECT_EQ(p.engine->prefs().getFloat("SliderSensX"), 0.55f);
}

}  // namespace
}  // namespace vl
