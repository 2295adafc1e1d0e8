// Challenge modes: the mode carried into the level, the stopwatch, the
// counters, the ratings of the three modes, the level data file and its
// faults, the collect volumes and the deaths counted.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "RespawnRig.hpp"
#include "TempAssets.hpp"
#include "levelflow/CollectTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/LevelData_gameMode.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

// Arguments run hard, normal, easy within each mode: deaths, seconds, collected objects. The three
// time texts stay fixed at 40, 60 and 90 seconds, so a test passing other seconds gets labels that
// do not match them; the ratings are tested against the numbers.
std::shared_ptr<LevelData_gameMode> targets(int dieH, int dieN, int dieE, float tH, float tN, float tE, int cH, int cN,
                                            int cE) {
  auto d = std::make_shared<LevelData_gameMode>();
  *d = {dieH, dieN, dieE, tH, tN, tE, "00:40:00", "01:00:00", "01:30:00", cH, cN, cE};
  return d;
}

// A level's statistics with every label, panel and mark as its own object.
struct Statistics {
  GameWorld w;
  GameMode_statistics* stats = nullptr;
  std::map<std::string, Object*> objects;

  explicit Statistics(const std::string& mode,
                      std::shared_ptr<LevelData_gameMode> data = targets(0, 3, 6, 40, 60, 90, 5, 3, 1)) {
    // The mode is static and decides what the component shows at its start, so it is set before
    // the scene is built. The destructor clears it so that the next test does not inherit it.
    GameMode_modeStatic::gameMode = mode;
    Scene& s = *w.scene;
    s.beginBuild();
    Object* root = s.createObject("Statistics");
    stats = root->addComponent<GameMode_statistics>();
    // Walks the component's reflected fields and gives each writable object or component reference
    // its own child object, so a field added later gets one too.
    for (const FieldInfo& f : stats->type().fields) {
      if (f.readOnly || (f.kind != ValueKind::Object && f.kind != ValueKind::Component)) continue;
      Object* o = s.createObject(f.name, root);
      // Panels start hidden, so one that is shown was shown by the component. The kind check
      // leaves out labels such as panelEndDie_targetHard, whose names begin with "panel" too.
      if (f.name.rfind("panel", 0) == 0 && f.kind == ValueKind::Object) o->setActive(false);
      if (f.kind == ValueKind::Component) {
        // The text "scene" marks a label nobody has written yet; tests look for it to prove that a
        // label was left alone.
        o->addComponent<UiText>()->text = "scene";
        f.set(*stats, Value(Ref<Component>(o->getComponent<UiText>())));
      } else {
        f.set(*stats, Value(Ref<Object>(o)));
      }
      objects[f.name] = o;
    }
    // A null pointer leaves levelData unset, which is how the test of missing data gets its case.
    if (data) stats->levelData = Asset<LevelData_gameMode>(data, "leveldata/test.json");
    s.endBuild({root});
    // One frame runs the start code, and it also puts the first 0.02 s on the stopwatch; tests
    // that count time must include it.
    w.frames(1);
  }
  ~Statistics() { GameMode_modeStatic::gameMode.clear(); }

  // at() throws on a name that is no created field, so a misspelt one fails instead of adding an
  // entry.
  std::string text(const std::string& field) { return objects.at(field)->getComponent<UiText>()->text; }
  bool shown(const std::string& field) { return objects.at(field)->activeSelf(); }
  // "HNE" for the open marks shown (each target shows exactly one of its two marks).
  std::string marks(const std::string& prefix) {
    std::string out;
    for (const char* t : {"Hard", "Normal", "Easy"}) {
      const bool open = shown(prefix + t + "_open"), close = shown(prefix + t + "_close");
      EXPECT_NE(open, close) << prefix << t;
      // A closed target gives '-', so a result that misses hard but meets the rest reads "-NE".
      out += open ? t[0] : '-';
    }
    return out;
  }
};

TEST(GameModeTest, TheChosenModeShowsItsPanelAndAnyOtherPlaysAsTime) {
  struct Case {
    std::string mode, panel, current;
    bool stopwatch;
  };
  // Mode names match exactly: "Die" with a capital falls back to time just as the empty string
  // does.
  const Case cases[] = {{"die", "panelMode_die", "die", false},
                        {"time", "panelMode_time", "time", true},
                        {"collect", "panelMode_collect", "collect", false},
                        {"", "panelMode_time", "time", true},
                        {"Die", "panelMode_time", "time", true}};
  for (const Case& c : cases) {
    Statistics s(c.mode);
    for (const char* panel : {"panelMode_die", "panelMode_time", "panelMode_collect"})
      EXPECT_EQ(s.shown(panel), c.panel == panel) << "mode \"" << c.mode << "\": " << panel;
    // CurrentGameMode holds the mode actually played, so a fallback reads "time", not the text
    // that was carried in.
    EXPECT_EQ(stateOf<std::string>(*s.stats, "CurrentGameMode"), c.current);
    EXPECT_EQ(stateOf<bool>(*s.stats, "isTimeWatch"), c.stopwatch) << c.mode;
    EXPECT_TRUE(s.w.log().contains(c.mode)) << "the mode's diagnostic line";
  }
  Statistics die("die");
  EXPECT_TRUE(die.shown("panelEnd_die"));
  // The target labels are filled at start from the level data, here 0, 3 and 6, before any result
  // is known.
  EXPECT_EQ(die.text("panelEndDie_targetHard"), "0");
  EXPECT_EQ(die.text("panelEndDie_targetNormal"), "3");
  EXPECT_EQ(die.text("panelEndDie_targetEasy"), "6");
  EXPECT_EQ(die.text("text_counterDie"), "0");
  EXPECT_EQ(die.text("text_counterCollectObject"), "scene");  // left as the scene made it
  Statistics time("time");
  EXPECT_EQ(time.text("panelEndTime_targetNormal"), "01:00:00");
  Statistics collect("collect");
  EXPECT_EQ(collect.text("panelEndCollect_targetHard"), "5");
}

TEST(GameModeTest, StopwatchTexts) {
  // The parts are minutes, seconds and hundredths. Hundredths are cut, not rounded: 75.456 ends in
  // 45. Minutes wrap at the hour, so 3725.5 s, which is 62 min 5.5 s, reads "02:05:50".
  const std::pair<float, const char*> cases[] = {{0, "00:00:00"},       {59.994f, "00:59:99"},  {61.5f, "01:01:50"},
                                                 {75.456f, "01:15:45"}, {3599.99f, "59:59:99"}, {3600, "00:00:00"},
                                                 {3725.5f, "02:05:50"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(GameMode_statistics::stopwatchText(seconds), text) << seconds;
}

TEST(GameModeTest, StopwatchRunsInScaledTimeAndStopsAtTheFinish) {
  Statistics s("time");
  s.w.dt = 1.0 / 32;  // exact in binary: the sums below are exact too
  s.w.frames(32);
  EXPECT_EQ(s.text("text_counterTime"), "00:01:02");  // with the first frame of 0.02 s
  EXPECT_TRUE(s.w.log().contains("1.02"));            // the per-frame diagnostic line
  s.w.time().setTimeScale(0);
  s.w.frames(10);
  EXPECT_EQ(s.text("text_counterTime"), "00:01:02");
  s.w.time().setTimeScale(0.5f);
  // Sixteen frames at half speed add 16 / 32 * 0.5 = 0.25 s, so 1.02 becomes 1.27.
  s.w.frames(16);
  EXPECT_EQ(s.text("text_counterTime"), "00:01:27");
  // Checking the results stops the watch and fills the end label, so the ten frames at full speed
  // below change neither text.
  s.stats->LevelEnd_CheckResults();
  s.w.time().setTimeScale(1);
  s.w.frames(10);
  EXPECT_EQ(s.text("text_counterTime"), "00:01:27");
  EXPECT_EQ(s.text("endTime_counterTime"), "00:01:27");
}

TEST(GameModeTest, DieRatingsFollowTheTableWithItsEqualityRule) {
  struct Case {
    int hard, normal, easy, deaths;
    const char* marks;
  };
  // Normal and easy are upper limits. With 0/3/6, 3 deaths still meet normal while 5 meet just
  // easy, and a better rating opens the easier marks as well.
  const Case cases[] = {
      {0, 3, 6, 0, "HNE"},
      {0, 3, 6, 2, "-NE"},
      {0, 3, 6, 3, "-NE"},
      {0, 3, 6, 5, "--E"},
      {0, 3, 6, 6, "--E"},
      {0, 3, 6, 7, "---"},
      // Hard is equality: fewer deaths than the hard target is not hard.
      {2, 3, 6, 1, "-NE"},
      {2, 3, 6, 2, "HNE"},
      // Equal to hard wins even above the other targets.
      {9, 3, 6, 9, "HNE"},
  };
  for (const Case& c : cases) {
    Statistics s("die", targets(c.hard, c.normal, c.easy, 40, 60, 90, 5, 3, 1));
    for (int i = 0; i < c.deaths; ++i) s.stats->SetCounterDead();
    EXPECT_EQ(s.text("text_counterDie"), std::to_string(c.deaths));
    s.stats->LevelEnd_CheckResults();
    EXPECT_EQ(s.marks("endDie_"), c.marks)
        << c.deaths << " deaths against " << c.hard << "/" << c.normal << "/" << c.easy;
    EXPECT_EQ(s.text("endDie_counterDie"), std::to_string(c.deaths));
  }
}

TEST(GameModeTest, TimeAndCollectRatings) {
  struct Case {
    const char* mode;
    int frames;  // of 0.02 s, or collected objects
    const char* marks;
  };
  // time: 1 s hard, 2 s normal, 3 s easy (at most); collect: 5, 3, 1 (at least).
  const Case cases[] = {{"time", 50, "HNE"},   {"time", 51, "-NE"},   {"time", 100, "-NE"},  {"time", 150, "--E"},
                        {"time", 151, "---"},  {"collect", 0, "---"}, {"collect", 1, "--E"}, {"collect", 3, "-NE"},
                        {"collect", 5, "HNE"}, {"collect", 7, "HNE"}};
  for (const Case& c : cases) {
    Statistics s(c.mode, targets(0, 3, 6, 1, 2, 3, 5, 3, 1));
    const bool time = std::string(c.mode) == "time";
    // The constructor already ran one frame, so frames - 1 more gives the stated count: 50 frames
    // of 0.02 s come to the hard limit of 1 s and meet it, while 51 give 1.02 s and miss it.
    if (time)
      s.w.frames(c.frames - 1);
    else
      for (int i = 0; i < c.frames; ++i) s.stats->SetCounterCollectObject();
    s.stats->LevelEnd_CheckResults();
    EXPECT_EQ(s.marks(time ? "endTime_" : "endCollect_"), c.marks) << c.mode << " " << c.frames;
    if (!time) {
      // The running label is written on a pickup, not at start, so with none collected it still
      // reads "scene"; the end label is written in either case and then shows 0.
      EXPECT_EQ(s.text("text_counterCollectObject"), c.frames ? std::to_string(c.frames) : "scene");
      EXPECT_EQ(s.text("endCollect_counterCollectObject"), std::to_string(c.frames));
    }
    // The other modes' marks are left as the scene made them.
    for (const char* other : {"endDie_Hard_open", "endDie_Hard_close"}) EXPECT_TRUE(s.shown(other));
  }
}

TEST(GameModeTest, MissingLevelDataIsReportedOnceAndRatesNothing) {
  Statistics s("die", nullptr);
  s.stats->LevelEnd_CheckResults();
  // Both the start and the finish have run without data by now, yet the report appears once.
  EXPECT_EQ(s.w.log().count("/Statistics GameMode_statistics.levelData: not set; name the level's targets "
                            "file, e.g. \"leveldata/lvl001test1.json\""),
            1);
  // The count is still shown at the end without targets to rate it against, while the target label
  // keeps its scene text.
  EXPECT_EQ(s.text("endDie_counterDie"), "0");
  EXPECT_EQ(s.text("panelEndDie_targetHard"), "scene");
}

TEST(GameModeTest, LevelDataFilesLoadWithClearErrors) {
  const std::string good =
      R"({"die_hard": 0, "die_normal": 3, "die_easy": 6, "timeSeconds_hard": 40, "timeSeconds_normal": 60.5,
          "timeSeconds_easy": 90, "timeText_hard": "00:40:00", "timeText_normal": "01:00:50",
          "timeText_easy": "01:30:00", "collect_hard": 5, "collect_normal": 3, "collect_easy": 1})";
  std::string error;
  auto d = LevelData_gameMode::parse(good, "assets/leveldata/a.json", error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->die_normal, 3);
  EXPECT_FLOAT_EQ(d->timeSeconds_normal, 60.5f);
  EXPECT_EQ(d->timeText_normal, "01:00:50");
  EXPECT_EQ(d->collect_easy, 1);

  // Makes a faulty copy of the good file by replacing the first match of from. That text must
  // occur in it, since replace throws when find returns npos.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Each text carries one fault and the whole message is compared. The duplicate key is reported
  // by line and column: the second "die_hard" opens at column 17. The misspelt key is added beside
  // the right one, so that no missing key is reported in its place.
  const std::pair<std::string, std::string> faults[] = {
      {"", "assets/leveldata/a.json:1:1: JSON syntax error: unexpected end of input; expected '[', '{', or a literal"},
      {"[1]",
       "assets/leveldata/a.json: expected an object with the keys die_hard, die_normal, die_easy, "
       "timeSeconds_hard, timeSeconds_normal, timeSeconds_easy, timeText_hard, timeText_normal, timeText_easy, "
       "collect_hard, collect_normal, collect_easy"},
      {with("\"die_easy\": 6, ", ""), "assets/leveldata/a.json: die_easy: is missing (a whole number of 0 or more)"},
      {with("\"die_easy\": 6", "\"die_easy\": 6.5"),
       "assets/leveldata/a.json: die_easy: expected a whole number of 0 or more, got 6.5"},
      {with("\"collect_hard\": 5", "\"collect_hard\": -1"),
       "assets/leveldata/a.json: collect_hard: expected a whole number of 0 or more, got -1"},
      {with("\"timeSeconds_hard\": 40", "\"timeSeconds_hard\": \"40\""),
       "assets/leveldata/a.json: timeSeconds_hard: expected a number of seconds, 0 or more, got \"40\""},
      {with("\"timeText_easy\": \"01:30:00\"", "\"timeText_easy\": 90"),
       "assets/leveldata/a.json: timeText_easy: expected a string, got 90"},
      {with("\"die_hard\": 0", "\"die_hard\": 0, \"die_hard\": 1"),
       "assets/leveldata/a.json:1:17: duplicate key \"die_hard\" (each key may appear only once in an object; keep "
       "one)"},
      {with("\"die_hard\": 0", "\"die_hrad\": 0, \"die_hard\": 0"),
       "assets/leveldata/a.json: unknown key \"die_hrad\" (the keys are die_hard, die_normal, die_easy, "
       "timeSeconds_hard, timeSeconds_normal, timeSeconds_easy, timeText_hard, timeText_normal, timeText_easy, "
       "collect_hard, collect_normal, collect_easy)"},
  };
  for (const auto& [text, message] : faults) {
    // Cleared so that a message left by the previous case cannot pass for this one.
    error.clear();
    EXPECT_FALSE(LevelData_gameMode::parse(text, "assets/leveldata/a.json", error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(GameModeTest, ASceneNamingAMissingOrBrokenLevelDataFileSaysWhich) {
  TempAssets assets;
  // die_hard is present, so die_normal is the first key found missing.
  assets.write("leveldata/broken.json", "{\"die_hard\": 0}");
  Assets a(assets.root());
  registerLevelDataAssets(a);
  std::string error;
  EXPECT_FALSE(a.load<LevelData_gameMode>("leveldata/missing.json", error));
  EXPECT_EQ(error, "asset file \"leveldata/missing.json\" does not exist");
  EXPECT_FALSE(a.load<LevelData_gameMode>("leveldata/broken.json", error));
  EXPECT_EQ(error.substr(0, error.find('\n')),
            "assets/leveldata/broken.json: die_normal: is missing (a whole number of 0 or more)");
}

// The rig's player walking into pickups and dying.
struct CountingRig : ::testing::Test {
  std::unique_ptr<RespawnRig> rig;
  GameMode_statistics* stats = nullptr;
  Object *pickup = nullptr, *pickup2 = nullptr;
  AudioSource* sound = nullptr;

  void SetUp() override {
    GameMode_modeStatic::gameMode = "collect";
    rig = std::make_unique<RespawnRig>([&](RespawnRig& r) {
      stats = r.scene->createObject("Statistics")->addComponent<GameMode_statistics>();
      stats->levelData = Asset<LevelData_gameMode>(targets(0, 3, 6, 40, 60, 90, 5, 3, 1), "leveldata/test.json");
      sound = r.scene->createObject("PickupSound")->addComponent<AudioSource>();
      // With playOnAwake off, a playing source means that a pickup started it; the clip lasts 1 s,
      // so it is still running when the test looks.
      sound->playOnAwake = false;
      sound->clip = Asset<AudioClip>(std::const_pointer_cast<AudioClip>(AudioClip::withLength("pickup", 1)), "p");
      auto place = [&](const char* name, Vec3 at) {
        Object* o = r.scene->createObject(name);
        o->setPosition(at);
        auto* box = o->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(1.5f);
        auto* c = o->addComponent<CollectTrigger>();
        c->gmStats = stats;
        c->collectSound = sound;
        return o;
      };
      // The pickups are 10 units apart and 1.5 wide, so a teleport to one does not touch the
      // other.
      pickup = place("Coin", {-10, 1, 0});
      pickup2 = place("Coin2", {-20, 1, 0});
    });
  }
  void TearDown() override { GameMode_modeStatic::gameMode.clear(); }
};

TEST_F(CountingRig, ThePlayersFirstEntryCollectsOnceAndHidesThePickup) {
  rig->teleport(pickup->position());
  EXPECT_FLOAT_EQ(stats->counter_CollectObject, 1);
  EXPECT_FALSE(pickup->activeSelf());
  EXPECT_TRUE(sound->isPlaying());
  pickup->getComponent<CollectTrigger>()->onTriggerEnter(*rig->capsule);  // a late report
  EXPECT_FLOAT_EQ(stats->counter_CollectObject, 1);
  Object* crate = rig->scene->createObject("Crate");
  // The crate must neither count nor use up the pickup: the player still collects it afterwards.
  pickup2->getComponent<CollectTrigger>()->onTriggerEnter(*crate->addComponent<BoxCollider>());
  EXPECT_FLOAT_EQ(stats->counter_CollectObject, 1);
  rig->teleport(pickup2->position());
  EXPECT_FLOAT_EQ(stats->counter_CollectObject, 2);
}

TEST_F(CountingRig, EveryDeathCountsOnceAndADeathWhileDeadCountsNothing) {
  // The mode here is "collect", yet deaths are counted all the same. Two calls in a row give one,
  // as the player is still dead at the second.
  rig->health->Die();
  rig->health->Die();
  EXPECT_EQ(stats->counter_PlayerDie, 1);
  // Counting resumes once isPlayerDie clears, so the third call brings the count to 2.
  ASSERT_GT(rig->framesUntil([&] { return !rig->health->isPlayerDie; }), 0);
  rig->health->Die();
  EXPECT_EQ(stats->counter_PlayerDie, 2);
}

}  // namespace
}  // namespace vl::test
