// Runs of the game from its first scene, as the executable makes them: input
// scripts click the menus' controls, and the dump tells what came of it. The
// whole road, from the very first start through the menus into a level and
// back, is watched frame by frame and replayed headless; a second run with
// the same data directory is a later start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "FrameLoop.hpp"
#include "FrameWatcher.hpp"
#include "GameWorld.hpp"
#include "HeadlessRun.hpp"
#include "Runner.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/PrefKeys.hpp"
#include "levelflow/SceneTransition.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Thin forwards to the fixture's folder, so a test's scripts, data directory and dump share one
// place. Two runs in one test therefore share their stored preferences, which is how a later start
// is made.
struct GameRun : HeadlessRunTest {
  Options options(const fs::path& script, std::uint64_t frames) { return folder.headless("", frames, script); }
  fs::path write(const std::string& name, const std::string& text) { return folder.write(name, text); }
  nlohmann::json dump() { return folder.dump(); }
};

TEST_F(GameRun, LeavingThroughTheExitPanelEndsAHeadlessRunWithItsDump) {
  const fs::path script = write("exit.input",
                                "call /canvas_mainButtons/Exit Button.Click at 3\n"
                                "call /canvas_exitGame/Yes Button.Click at 5\n");
  // The 1000 frames are only an upper bound. If the Yes click did not end the run, the dump would
  // come from a far later frame than the 6 checked below.
  Options o = options(script, 1000);
  o.scene = "MainMenu";
  ASSERT_EQ(run(o, "vaultline"), 0);
  nlohmann::json d = dump();
  EXPECT_EQ(d["frame"], 6) << "the frame after the click does not run";
  EXPECT_EQ(d["scene"], "MainMenu");
  EXPECT_TRUE(d["errors"].empty()) << d["errors"].dump();
}

// --validate tells of every text id that one table has and another lacks,
// and of a scene's text whose id some table lacks, and fails.
TEST_F(GameRun, ValidateListsTheTextIdsATableLacks) {
  // A small asset tree with a single gap: "menu.title" is in the English table and not in the
  // German one, while "menu.play" is in both. That one gap has to be told twice, once from
  // comparing the tables and once from the scene that uses the id.
  const fs::path assets = folder / "assets";
  write("assets/scenes/scenes.json", R"([{"name": "Menu", "file": "scenes/Menu.json"}])");
  write("assets/scenes/Menu.json", R"({"objects": [{"name": "Title", "components": {
      "Text": {"text": ""}, "LocalizedText": {"textId": "menu.title"}}}]})");
  write("assets/localization/languages.json", R"({"fallback": "en", "languages": [
      {"code": "en", "name": "English", "table": "localization/en.json"},
      {"code": "de", "name": "Deutsch", "table": "localization/de.json"}]})");
  write("assets/localization/en.json", R"({"menu.title": "Menu", "menu.play": "Play"})");
  write("assets/localization/de.json", R"({"menu.play": "Spielen"})");
  Options o;
  o.validate = true;
  o.assets = assets;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(o, "vaultline"), 1);
  // Taking the text also ends the capture, so it is read once and kept for both checks.
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("assets/localization/de.json: \"menu.title\" is missing (English has it)"), std::string::npos)
      << told;
  // Only the part about the id and the table is matched, so the words that name the scene's object
  // may change freely.
  EXPECT_NE(told.find("\"menu.title\" is missing in assets/localization/de.json"), std::string::npos) << told;
}

// Both scripts are played by the watched runs and by the headless replays, so a change to either
// one moves the frame numbers and end states expected in both tests.
const fs::path kRoad = fs::path(VL_TEST_ASSETS) / "input" / "first-launch-road.input";
const fs::path kAgain = fs::path(VL_TEST_ASSETS) / "input" / "first-launch-again.input";
// Enough frames to pass the last event and settle: the road is back in the menu at frame 2320, 80
// before its end, and the later start reaches the menu at 66 of 100.
constexpr int kRoadFrames = 2400;
constexpr int kAgainFrames = 100;

// A missing object fails the test here as well as returning false. Otherwise
// EXPECT_FALSE(shown(...)) would pass for a path that is misspelt or was renamed.
bool shown(Scene& s, const std::string& path) {
  Object* o = s.findPath(path);
  EXPECT_NE(o, nullptr) << "no " << path << " in " << s.name();
  return o && o->activeInHierarchy();
}
// Returns a message holding the path when the object or its text component is missing, so the
// caller's comparison fails and says where, with no null pointer followed.
std::string text(Scene& s, const std::string& path) {
  Object* o = s.findPath(path);
  UiText* t = o ? o->getComponent<UiText>() : nullptr;
  return t ? t->text : "(no text at " + path + ")";
}

// A run of the game as the executable makes it, from the first scene of the
// list, its preferences in a data directory, watched frame by frame.
struct WatchedRun {
  Engine engine;
  explicit WatchedRun(const fs::path& dataDir) : engine(def(dataDir)) {
    // The first scene has to be loaded before play(), which only reads the script and runs the
    // frames on the engine as it stands.
    EXPECT_TRUE(engine.scenes().loadNow(engine.scenes().names().front()));
  }
  // Starts from the definition the other tests use, but keeps preferences on disk in the given
  // directory instead of in memory. Without this the second run could not find the choices of the
  // first.
  static EngineDef def(const fs::path& dataDir) {
    EngineDef d = GameWorld::def();
    d.memoryPrefs = false;
    d.dataDir = dataDir;
    return d;
  }
  // The script must be read before the loop runs. `look` is called by the watcher with the frame
  // number and the scene, and the loop's exit code is returned.
  int play(Options o, std::function<void(int, Scene&)> look) {
    FrameLoop loop(o, engine);
    EXPECT_TRUE(loop.readScript());
    FrameWatcher watch(engine, std::move(look));
    return loop.run(watch);
  }
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const LogLine& l : engine.log().lines())
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

// These statics belong to the process and not to an engine, so they outlive a run. Resetting them
// in a destructor also covers a test that an ASSERT leaves early, and keeps the "die" mode out of
// the tests that follow.
struct StaticsReset {
  ~StaticsReset() {
    GameMode_modeStatic::gameMode.clear();
    SceneTransition::shouldPlayOpeningAnimation = false;
  }
};

const std::string kChooser = "/LaunchCanvas/Panel_ChooseLocalization";
// Ends with a slash, so a level's name is appended directly, as in kNormal + "LavaTown/CLOSED".
// kChooser has none, so what is added to it starts with one.
const std::string kNormal = "/Season1_NormalLevels/Levels/";

TEST_F(GameRun, TheFirstStartLeadsThroughTheMenusIntoALevelAndBackAndALaterStartKeepsTheChoices) {
  StaticsReset reset;
  {
    WatchedRun game(folder.dataDir());
    PrefStore& prefs = game.engine.prefs();
    // The frame in which each event is first seen, or -1 until then. While menuAt is -1, the test
    // f == menuAt + 1 asks for frame 0, so it matches no frame from 1 on.
    int menuAt = -1, levelAt = -1, finishAt = -1, windowAt = -1;
    const int code = game.play(options(kRoad, kRoadFrames), [&](int f, Scene& s) {
      if (f == 1) {
        SCOPED_TRACE("a fresh data directory: the consent panel alone");
        EXPECT_EQ(s.name(), "Launch");
        EXPECT_TRUE(shown(s, "/LaunchCanvas/Panel_GDPR"));
        EXPECT_TRUE(shown(s, "/BackgroundSound"));
        EXPECT_FALSE(shown(s, "/LaunchCanvas/Panel_Intro"));
        EXPECT_FALSE(shown(s, "/Adverts"));
        EXPECT_EQ(prefs.getInt(prefkey::freeLiveAdvertising), 1);
      } else if (f == 6) {
        SCOPED_TRACE("non-personalised adverts, on to the language");
        EXPECT_EQ(prefs.getInt(prefkey::isNonPesonalAds), 1);
        EXPECT_FALSE(shown(s, "/LaunchCanvas/Panel_GDPR"));
        EXPECT_EQ(text(s, "/LaunchCanvas/Panel_Localization/Current"), "The game speaks English.");
      } else if (f == 31) {
        SCOPED_TRACE("Deutsch chosen on page 4");
        EXPECT_EQ(text(s, kChooser + "/Carousel/Page4/Name"), "Deutsch");
        EXPECT_EQ(prefs.getString(Localization::kPrefKey), "de");
        EXPECT_EQ(text(s, kChooser + "/Title"), "Wähle deine Sprache");
        EXPECT_TRUE(shown(s, kChooser + "/Button_ApplyLanguage"));
        // The language is stored as soon as it is picked, but the first-start mark is not there
        // yet at frame 31. It is set by frame 36, when the intro shows.
        EXPECT_FALSE(prefs.hasKey(prefkey::isFirstLaunch));
        EXPECT_FALSE(shown(s, "/Adverts"));
      } else if (f == 36) {
        SCOPED_TRACE("the intro");
        EXPECT_TRUE(shown(s, "/LaunchCanvas/Panel_Intro"));
        EXPECT_TRUE(shown(s, "/Adverts"));
        EXPECT_FALSE(shown(s, "/BackgroundSound"));
        EXPECT_EQ(prefs.getInt(prefkey::isFirstLaunch), 1);
        EXPECT_EQ(text(s, "/LaunchCanvas/Panel_Intro/Skip/Label"), "Überspringen");
      }
      // Keeps the first frame only, since the game comes back to MainMenu after the level. The
      // checks below run one frame later, in frame 127.
      if (s.name() == "MainMenu" && menuAt < 0) menuAt = f;
      if (f == menuAt + 1) {
        SCOPED_TRACE("the main menu");
        EXPECT_TRUE(shown(s, "/canvas_mainButtons"));
        EXPECT_TRUE(shown(s, "/Logo3D"));
        EXPECT_EQ(text(s, "/canvas_mainButtons/Play/Label"), "Spielen");
      }
      if (f == 171) {
        SCOPED_TRACE("the normal-level window, the die mode");
        EXPECT_TRUE(shown(s, "/Season1_NormalLevels"));
        EXPECT_EQ(GameMode_modeStatic::gameMode, "die");
        EXPECT_TRUE(shown(s, "/Season1_NormalLevels/Modes/Mode_die/Mark"));
        EXPECT_FALSE(shown(s, kNormal + "TrainingBegin/CLOSED"));
        EXPECT_TRUE(shown(s, kNormal + "LavaTown/CLOSED"));
      }
      // The finish and the statistics are looked up without a null check, so this must stay behind
      // the test of the scene's name.
      if (s.name() == "TrainingBegin") {
        if (levelAt < 0) levelAt = f;
        auto* finish = s.findPath("/LevelFlow/Finish")->getComponent<EndLevelTrigger>();
        // finishAt < 0 lets this block run once, in the first frame that sees the level ended, so
        // the counters are read at that moment.
        if (finish->isLevelEnd && finishAt < 0) {
          finishAt = f;
          SCOPED_TRACE("TrainingBegin finished in the die mode: every lesson and pickup, no death");
          auto* stats = s.findPath("/LevelFlow/Statistics")->getComponent<GameMode_statistics>();
          EXPECT_EQ(stats->counter_PlayerDie, 0);
          EXPECT_EQ(stats->counter_CollectObject, 10.f);
          EXPECT_TRUE(shown(s, "/LevelFlow/LevelComplete_Canvas"));
        }
      }
      // levelAt >= 0 tells the return from the first visit. Without it windowAt would be 126, the
      // same as menuAt.
      if (s.name() == "MainMenu" && levelAt >= 0 && windowAt < 0) windowAt = f;
      if (f == windowAt + 1) {
        SCOPED_TRACE("back from the level, in its level window");
        EXPECT_EQ(prefs.getString(prefkey::RequestLevelWindow), "");
        EXPECT_TRUE(shown(s, "/Season1_NormalLevels"));
        EXPECT_FALSE(shown(s, "/canvas_mainButtons"));
        EXPECT_FALSE(shown(s, "/Logo3D"));
        EXPECT_EQ(text(s, "/Season1_NormalLevels/Back/Label"), "Zurück");
        EXPECT_TRUE(shown(s, kNormal + "TrainingBegin/Button/Passed"));
        // Finishing TrainingBegin opens these two levels: LavaTown was still closed in frame 171.
        // FantasyDino stays closed, so one finish does not open the whole list.
        for (const char* level : {"LavaTown", "Ruins"}) EXPECT_FALSE(shown(s, kNormal + level + "/CLOSED")) << level;
        EXPECT_TRUE(shown(s, kNormal + "FantasyDino/CLOSED"));
      }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(menuAt, 126);  // Skip at 100, then 0.5 s of closing clip
    EXPECT_EQ(levelAt, 206);
    EXPECT_EQ(finishAt, 2239);  // the finish in frame 2238
    // As with Skip, the new scene is seen 26 frames after the press: 126 - 100 and 2320 - 2294.
    EXPECT_EQ(windowAt, 2320);  // the Menu button at 2294, then the closing clip
    EXPECT_EQ(prefs.getInt("season1_TrainingBegin"), 1);
    EXPECT_EQ(game.engine.log().count("startgame"), 1);
    EXPECT_EQ(game.engine.log().count("adverts: initialised (stub, no network connection); consent "
                                      "isNonPesonalAds = 1: non-personalised adverts only"),
              1);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
  }
  GameMode_modeStatic::gameMode.clear();  // a new run of the program
  {
    // The first engine went away with its block, so this one starts afresh and knows the earlier
    // choices only through the shared data directory.
    WatchedRun game(folder.dataDir());
    int menuAt = -1;
    const int code = game.play(options(kAgain, kAgainFrames), [&](int f, Scene& s) {
      if (f == 1) {
        SCOPED_TRACE("a later start: the intro at once, in German");
        EXPECT_TRUE(shown(s, "/LaunchCanvas/Panel_Intro"));
        EXPECT_FALSE(shown(s, "/LaunchCanvas/Panel_GDPR"));
        EXPECT_FALSE(shown(s, kChooser));
        EXPECT_EQ(text(s, "/LaunchCanvas/Panel_Intro/Skip/Label"), "Überspringen");
      }
      if (s.name() == "MainMenu" && menuAt < 0) menuAt = f;
      if (f == menuAt + 1) {
        SCOPED_TRACE("the main menu");
        EXPECT_TRUE(shown(s, "/canvas_mainButtons"));
        EXPECT_FALSE(shown(s, "/Season1_NormalLevels")) << "the request was used up";
        EXPECT_EQ(text(s, "/canvas_mainButtons/Play/Label"), "Spielen");
      }
    });
    EXPECT_EQ(code, 0);
    // Sooner than the 126 of the first start, as the consent and language steps no longer come
    // before the intro.
    EXPECT_EQ(menuAt, 66);
    PrefStore& prefs = game.engine.prefs();
    EXPECT_EQ(prefs.getString(Localization::kPrefKey), "de");
    EXPECT_EQ(prefs.getInt(prefkey::isNonPesonalAds), 1);
    EXPECT_EQ(prefs.getInt(prefkey::freeLiveAdvertising), 1);
    EXPECT_EQ(prefs.getInt("season1_TrainingBegin"), 1);
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
  }
}

// The executable's own headless runs of the two scripts end where the watched runs did.
TEST_F(GameRun, TheHeadlessReplaysOfTheFirstAndTheLaterStartEndInTheMenu) {
  StaticsReset reset;
  // Searches the dump's list by path and returns a copy. For a missing path it records a failure
  // and returns a null value, which can still be indexed by key, so the caller's comparison fails
  // without an exception.
  auto object = [](const nlohmann::json& d, const std::string& path) {
    for (const auto& o : d["objects"])
      if (o["path"] == path) return o;
    ADD_FAILURE() << "no " << path << " in the dump";
    return nlohmann::json();
  };
  ASSERT_EQ(run(options(kRoad, kRoadFrames), "vaultline"), 0);
  nlohmann::json d = dump();
  EXPECT_EQ(d["scene"], "MainMenu");
  // Compared with an empty array and not tested with empty(), so a dump without an "errors" entry
  // fails too.
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  // The keys are spelt out here, not taken from the constants, so changing the stored name of a
  // preference fails this test.
  for (const auto& [key, value] :
       std::initializer_list<std::pair<const char*, nlohmann::json>>{{"isFirstLaunch", 1},
                                                                     {"isNonPesonalAds", 1},
                                                                     {"chosenLanguage", "de"},
                                                                     {"season1_TrainingBegin", 1},
                                                                     {"RequestLevelWindow", ""}})
    EXPECT_EQ(d["prefs"][key]["value"], value) << key;
  EXPECT_EQ(object(d, "/Season1_NormalLevels")["active"], true);
  EXPECT_EQ(object(d, "/canvas_mainButtons")["active"], false);
  EXPECT_EQ(object(d, "/Season1_NormalLevels/Title")["components"]["Text"]["text"], "Weltuntergang");

  GameMode_modeStatic::gameMode.clear();
  // Runs in the same folder as the replay above and so finds its preferences. The dump has to be
  // read again afterwards, because d still holds the first run's.
  ASSERT_EQ(run(options(kAgain, kAgainFrames), "vaultline"), 0);
  d = dump();
  EXPECT_EQ(d["scene"], "MainMenu");
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  EXPECT_EQ(d["prefs"]["freeLiveAdvertising"]["value"], 1);
  EXPECT_EQ(object(d, "/canvas_mainButtons")["active"], true);
  EXPECT_EQ(object(d, "/canvas_mainButtons/Play/Label")["components"]["Text"]["text"], "Spielen");
}

}  // namespace
}  // namespace vl::test
