// Every level of the season finishes from its committed input script: each
// script is played headless at 0.02 s a frame from a fresh store in its
// mode, and the level must end on its finish with its progress key stored,
// the level-complete screen up and the results of the mode rated as the
// level's targets say. On the way no checkpoint is more than 15 s of the
// replay from the last (a first attempt at half the replay's pace still
// finds one every 30 s), and the "collect" runs take every pickup there is.
// The gamepad and touch scripts finish the same way with nothing but their
// device: sticks and buttons, or touches on the on-screen controls of a
// phone's screen (played as on a touch screen, --touch).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameLoop.hpp"
#include "GameWorld.hpp"
#include "Options.hpp"
#include "levelflow/CollectTrigger.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "player/Checkpoints.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* scene;
  const char* key;     // the progress key the finish stores
  const char* script;  // under assets/input/
  const char* mode;
  int deaths;
  const char* marks;  // the results panel's targets reached: H(ard), N(ormal), E(asy) or -
  // What the script plays with: the named axes and buttons (as the keys and
  // sticks would), or only the gamepad's, or only touches.
  InputDevice device = InputDevice::KeyboardMouse;
};

constexpr InputDevice kPad = InputDevice::Gamepad;
constexpr InputDevice kTouch = InputDevice::Touch;

const Replay kReplays[] = {
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-finish.input", "time", 0, "HNE"},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-finish.input", "collect", 0, "HNE"},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-die.input", "die", 1, "-NE"},
    {"LavaTown", "season1_LavaTown", "LavaTown-finish.input", "time", 0, "HNE"},
    {"LavaTown", "season1_LavaTown", "LavaTown-finish.input", "collect", 0, "HNE"},
    {"LavaTown", "season1_LavaTown", "LavaTown-die.input", "die", 1, "-NE"},
    {"Ruins", "season1_Ruins", "Ruins-finish.input", "time", 0, "HNE"},
    {"Ruins", "season1_Ruins", "Ruins-finish.input", "collect", 0, "HNE"},
    {"Ruins", "season1_Ruins", "Ruins-die.input", "die", 1, "-NE"},
    {"FantasyDino", "season1_FantasyDino", "FantasyDino-finish.input", "time", 0, "HNE"},
    {"FantasyDino", "season1_FantasyDino", "FantasyDino-finish.input", "collect", 0, "HNE"},
    {"NightTown", "season1_NightTown", "NightTown-finish.input", "time", 0, "HNE"},
    {"NightTown", "season1_NightTown", "NightTown-finish.input", "collect", 0, "HNE"},
    {"SawChill", "season1_SawChill", "SawChill-finish.input", "time", 0, "HNE"},
    {"SawChill", "season1_SawChill", "SawChill-finish.input", "collect", 0, "HNE"},
    {"SawChill", "season1_SawChill", "SawChill-die.input", "die", 1, "-NE"},
    {"LavaTownTwo", "season1_LavaTownTwo", "LavaTownTwo-finish.input", "time", 0, "HNE"},
    {"LavaTownTwo", "season1_LavaTownTwo", "LavaTownTwo-finish.input", "collect", 0, "HNE"},
    {"LavaTownTwo", "season1_LavaTownTwo", "LavaTownTwo-die.input", "die", 1, "-NE"},
    {"DinoTerror", "season1_DinoTerror", "DinoTerror-finish.input", "time", 0, "HNE"},
    {"DinoTerror", "season1_DinoTerror", "DinoTerror-finish.input", "collect", 0, "HNE"},
    {"DinoTerror", "season1_DinoTerror", "DinoTerror-die.input", "die", 1, "-NE"},
    {"FinalFantasy", "season1_FinalFantasy", "FinalFantasy-finish.input", "time", 0, "HNE"},
    {"FinalFantasy", "season1_FinalFantasy", "FinalFantasy-finish.input", "collect", 0, "HNE"},
    {"FinalFantasy", "season1_FinalFantasy", "FinalFantasy-die.input", "die", 1, "-NE"},
    {"GetOut", "season1_GetOut", "GetOut-finish.input", "time", 0, "HNE"},
    {"GetOut", "season1_GetOut", "GetOut-finish.input", "collect", 0, "HNE"},
    {"GetOut", "season1_GetOut", "GetOut-die.input", "die", 1, "-NE"},
    {"TrashRock", "season1_TrashRock", "TrashRock-finish.input", "time", 0, "HNE"},
    {"TrashRock", "season1_TrashRock", "TrashRock-finish.input", "collect", 0, "HNE"},
    {"TrashRock", "season1_TrashRock", "TrashRock-die.input", "die", 1, "-NE"},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-pad.input", "time", 0, "HNE", kPad},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-touch.input", "time", 0, "HNE", kTouch},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-roundpad.input", "time", 0, "HNE", kPad},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-die-pad.input", "die", 1, "-NE", kPad},
    {"TrainingBegin", "season1_TrainingBegin", "TrainingBegin-die-touch.input", "die", 1, "-NE", kTouch},
    {"LavaTown", "season1_LavaTown", "LavaTown-pad.input", "time", 0, "HNE", kPad},
    {"LavaTown", "season1_LavaTown", "LavaTown-touch.input", "time", 0, "HNE", kTouch},
    {"Ruins", "season1_Ruins", "Ruins-pad.input", "time", 0, "HNE", kPad},
    {"Ruins", "season1_Ruins", "Ruins-touch.input", "time", 0, "HNE", kTouch},
    {"FantasyDino", "season1_FantasyDino", "FantasyDino-pad.input", "time", 0, "HNE", kPad},
    {"FantasyDino", "season1_FantasyDino", "FantasyDino-touch.input", "time", 0, "HNE", kTouch},
    {"NightTown", "season1_NightTown", "NightTown-pad.input", "time", 0, "HNE", kPad},
    {"NightTown", "season1_NightTown", "NightTown-touch.input", "time", 0, "HNE", kTouch},
    {"SawChill", "season1_SawChill", "SawChill-pad.input", "time", 0, "HNE", kPad},
    {"SawChill", "season1_SawChill", "SawChill-touch.input", "time", 0, "HNE", kTouch},
    {"LavaTownTwo", "season1_LavaTownTwo", "LavaTownTwo-pad.input", "time", 0, "HNE", kPad},
    {"LavaTownTwo", "season1_LavaTownTwo", "LavaTownTwo-touch.input", "time", 0, "HNE", kTouch},
    {"DinoTerror", "season1_DinoTerror", "DinoTerror-pad.input", "time", 0, "HNE", kPad},
    {"DinoTerror", "season1_DinoTerror", "DinoTerror-touch.input", "time", 0, "HNE", kTouch},
    {"FinalFantasy", "season1_FinalFantasy", "FinalFantasy-pad.input", "time", 0, "HNE", kPad},
    {"FinalFantasy", "season1_FinalFantasy", "FinalFantasy-touch.input", "time", 0, "HNE", kTouch},
    {"GetOut", "season1_GetOut", "GetOut-pad.input", "time", 0, "HNE", kPad},
    {"GetOut", "season1_GetOut", "GetOut-touch.input", "time", 0, "HNE", kTouch},
    {"TrashRock", "season1_TrashRock", "TrashRock-pad.input", "time", 0, "HNE", kPad},
    {"TrashRock", "season1_TrashRock", "TrashRock-touch.input", "time", 0, "HNE", kTouch},
};

constexpr double kDt = 0.02;
constexpr double kMostBetweenCheckpoints = 15.0;  // seconds of the replay
constexpr int kFramesAfterFinish = 25;            // for the results to be rated and shown

std::string nameOf(const ::testing::TestParamInfo<Replay>& info) {
  std::string s = std::string(info.param.scene) + "_" + info.param.mode;
  if (info.param.device == kPad)
    s += std::string(info.param.script).find("round") == std::string::npos ? "_pad" : "_roundpad";
  if (info.param.device == kTouch) s += "_touch";
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

bool shown(Scene& s, const std::string& path) {
  Object* o = s.findPath(path);
  EXPECT_NE(o, nullptr) << path;
  return o && o->activeInHierarchy();
}

// Plays the script through the frame loop, watching the checkpoints taken and
// ending the run a little after the finish.
class Watch : public FrontEnd {
 public:
  explicit Watch(Engine& engine) : engine_(engine) {}
  std::uint64_t defaultFrames() const override { return 0; }
  double frameTime(std::uint64_t) override { return kDt; }
  bool pollEvents() override { return finishedAt_ < 0 || frames_ < finishedAt_ + kFramesAfterFinish; }
  void present(bool, bool) override {
    ++frames_;
    Scene& s = *engine_.scene();
    Object* player = s.findWithTag("Player");
    Object* finish = s.findPath("/LevelFlow/Finish");
    if (!player || !finish) return;
    // The checkpoint in force is working state: read it as the dump does.
    const Component& checkpoints = *player->getComponent<Checkpoints>();
    const FieldInfo* field = checkpoints.type().field("CurrentCheckpointPosition");
    if (Object* now = field->get(checkpoints).as<Ref<Object>>().get(); now != current_) {
      current_ = now;
      longestGap_ = std::max(longestGap_, (frames_ - lastTaken_) * kDt);
      lastTaken_ = frames_;
    }
    if (finishedAt_ < 0 && finish->getComponent<EndLevelTrigger>()->isLevelEnd) {
      finishedAt_ = frames_;
      longestGap_ = std::max(longestGap_, (frames_ - lastTaken_) * kDt);
    }
  }
  int finishedAt() const { return finishedAt_; }
  double longestGap() const { return longestGap_; }

 private:
  Engine& engine_;
  int frames_ = 0;
  int finishedAt_ = -1;
  int lastTaken_ = 0;
  Object* current_ = nullptr;
  double longestGap_ = 0;
};

class SeasonReplay : public ::testing::TestWithParam<Replay> {
 protected:
  void TearDown() override { GameMode_modeStatic::gameMode.clear(); }
};

TEST_P(SeasonReplay, TheScriptFinishesTheLevelWithTheResultsOfItsMode) {
  const Replay& r = GetParam();
  GameMode_modeStatic::gameMode = r.mode;
  GameWorld w;  // its store is fresh and in memory
  ASSERT_TRUE(w.load(r.scene));
  Options o;
  o.headless = true;
  o.scene = r.scene;
  o.frames = 20000;  // the run ends at the finish
  o.dt = kDt;
  o.input = fs::path(VL_TEST_ASSETS) / "input" / r.script;
  o.assets = VL_TEST_ASSETS;
  o.touch = r.device == kTouch;
  FrameLoop loop(o, w.engine);
  ASSERT_TRUE(loop.readScript());
  if (r.device != InputDevice::KeyboardMouse) {
    // Nothing but the device: no named axes or buttons, keys or reports.
    InputScriptParse parse = loadInputScript(o.input);
    ASSERT_TRUE(parse.script) << parse.error;
    const auto padOnly = [](const ScriptInput& in) {
      return in.action == ScriptAction::HoldPad || in.action == ScriptAction::PressPad ||
             in.action == ScriptAction::PadStick;
    };
    if (r.device == kPad) {
      EXPECT_TRUE(std::all_of(parse.script->inputs.begin(), parse.script->inputs.end(), padOnly));
      EXPECT_TRUE(parse.script->touches.empty());
    } else {
      EXPECT_TRUE(parse.script->inputs.empty());
      EXPECT_FALSE(parse.script->touches.empty());
    }
  }
  Watch watch(w.engine);
  EXPECT_EQ(loop.run(watch), 0);

  ASSERT_GT(watch.finishedAt(), 0) << r.scene << " was not finished by " << r.script;
  Scene& s = *w.engine.scene();
  EXPECT_EQ(s.name(), r.scene);
  EXPECT_EQ(s.findPath("/LevelFlow/Finish")->getComponent<EndLevelTrigger>()->keySaveLevel, r.key);
  EXPECT_EQ(w.engine.prefs().getInt(r.key), 1);
  EXPECT_TRUE(shown(s, "/LevelFlow/LevelComplete_Canvas"));
  EXPECT_LE(watch.longestGap(), kMostBetweenCheckpoints) << "a stretch without a checkpoint";

  auto* stats = s.findPath("/LevelFlow/Statistics")->getComponent<GameMode_statistics>();
  EXPECT_EQ(stats->counter_PlayerDie, r.deaths);
  int pickups = 0;
  for (Object* obj : s.allObjects()) pickups += int(obj->getComponents<CollectTrigger>().size());
  if (std::string(r.mode) == "collect") {
    EXPECT_FLOAT_EQ(stats->counter_CollectObject, float(pickups));
  }

  const std::string mode = r.mode;
  const std::string panel = mode == "die" ? "PanelEndDie" : mode == "collect" ? "PanelEndCollect" : "PanelEndTime";
  for (const char* other : {"PanelEndDie", "PanelEndTime", "PanelEndCollect"})
    EXPECT_EQ(shown(s, std::string("/LevelFlow/LevelComplete_Canvas/") + other), panel == other) << other;
  std::string marks;
  for (const char* target : {"Hard", "Normal", "Easy"}) {
    const std::string at = "/LevelFlow/LevelComplete_Canvas/" + panel + "/" + target;
    EXPECT_NE(shown(s, at + "/Open"), shown(s, at + "/Close")) << target;
    marks += shown(s, at + "/Open") ? target[0] : '-';
  }
  EXPECT_EQ(marks, r.marks) << "finished at frame " << watch.finishedAt();
  EXPECT_EQ(w.engine.input().device(), r.device);
  for (const LogLine& l : w.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Levels, SeasonReplay, ::testing::ValuesIn(kReplays), nameOf);

}  // namespace
}  // namespace vl::test
