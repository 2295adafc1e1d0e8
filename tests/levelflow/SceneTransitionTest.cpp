// Scene switching: the closing animation over the old scene, the held load and
// its progress display, the release by the closing clip's event, the opening
// in the new scene, the immediate scene buttons, and the faults a scene can
// have (no transition, no animation, no event, unknown names, broken scene or
// targets files), none of which touches the preference store.

#include <gtest/gtest.h>

#include <variant>

#include "GameWorld.hpp"
#include "TempAssets.hpp"
#include "levelflow/SceneTransition.hpp"
#include "levelflow/Scenes_Buttons.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

// Scene text for one Transition object. "#pct" and "#bar" refer to the ids of the children further
// down, and Cover starts inactive so that only an animation can show it. An empty name leaves the
// Animator component out entirely. The result has no leading comma; the caller adds it.
std::string transitionObject(const std::string& animator) {
  return R"({"name": "Transition", "components": {)" +
         (animator.empty() ? std::string()
                           : R"("Animator": {"controller": ")" + animator + R"(", "unscaledTime": true}, )") +
         R"("SceneTransition": {"LoadingPercentage": {"object": "#pct", "component": "Text"},
         "LoadingProgressBar": {"object": "#bar", "component": "Image"}}},
      "children": [
        {"name": "Cover", "active": false, "components": {"Image": {}}},
        {"name": "Percentage", "id": "pct", "components": {"Text": {}}},
        {"name": "Bar", "id": "bar", "components": {"Image": {"fillMethod": "Horizontal"}}}]})";
}

// Writes a small set of scenes, clips and state machines to temporary files and runs a real Engine
// on them. A test opens a scene with start(), asks for a switch, waits for the background load and
// then steps frames until the closing clip's event lets the new scene in. One static flag on
// SceneTransition carries the wish for an opening animation across scenes, so the fixture resets
// it before and after each test.
struct Switching : ::testing::Test {
  // Declared before the engine so that it is destroyed after it: the files outlive the engine that
  // reads them.
  TempAssets files;
  std::unique_ptr<Engine> engine;

  Switching() {
    // Covers the screen at time 0 and calls OnAnimationOver on its last frame; that call is what
    // releases the held load.
    files.write("anim/close.anim.json", R"({"length": 0.5,
        "curves": [{"path": "Cover", "property": "active", "keys": [[0, true]]}],
        "events": [{"time": 0.5, "operation": "OnAnimationOver"}]})");
    // Starts covered and uncovers at 0.5 s, so the new scene first appears behind the cover that
    // the old one closed with.
    files.write("anim/open.anim.json", R"({"length": 0.5,
        "curves": [{"path": "Cover", "property": "active", "keys": [[0, true], [0.5, false]]}]})");
    // As long as the closing clip but without an event, so nothing would ever report the end of
    // the animation.
    files.write("anim/silent.anim.json", R"({"length": 0.5})");
    // Both triggers work from any state. Closing has no way out, so the cover stays until the
    // scene is replaced, while Opening returns to Idle when its clip has ended. The upper-case
    // CLOSE is a slot for the clip's file name.
    const std::string machine = R"({"parameters": [{"name": "sceneClosing", "type": "trigger"},
        {"name": "sceneOpening", "type": "trigger"}], "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Closing", "clip": "anim/CLOSE"},
          {"name": "Opening", "clip": "anim/open.anim.json", "transitions": [{"to": "Idle", "exitTime": 1}]}],
        "anyState": [{"to": "Closing", "conditions": [{"parameter": "sceneClosing"}]},
          {"to": "Opening", "conditions": [{"parameter": "sceneOpening"}]}]})";
    // Works on a copy, so the template keeps its slot for the next call. The search is
    // case-sensitive and passes over "sceneClosing".
    auto with = [&](const char* clip) {
      std::string s = machine;
      s.replace(s.find("CLOSE"), 5, clip);
      return s;
    };
    files.write("anim/t.animator.json", with("close.anim.json"));
    files.write("anim/noevent.animator.json", with("silent.anim.json"));
    std::string list = "[";
    // Writes one scene file and adds its entry to the scene list. The marker object comes first in
    // the file, so extra objects must be empty text or begin with a comma. The list holds only "["
    // before its first entry, hence the length test for the separator.
    auto scene = [&](const std::string& name, const std::string& objects) {
      files.write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + "Marker\"}" + objects + "]}");
      list += std::string(list.size() > 1 ? "," : "") + R"({"name": ")" + name + R"(", "file": "scenes/)" + name +
              R"(.json"})";
    };
    // Being first in the list matters: this is the scene that stands in for the menu in the menu
    // test.
    scene("First", "," + transitionObject("anim/t.animator.json"));
    scene("Second", "," + transitionObject("anim/t.animator.json"));
    scene("Bare", "");
    scene("NoAnimator", "," + transitionObject(""));
    scene("NoEvent", "," + transitionObject("anim/noevent.animator.json"));
    // Deliberately unfinished JSON: the two calls below supply the file name and close the quotes
    // and brackets.
    const std::string stats = R"(,{"name": "Statistics", "components": {"GameMode_statistics": {"levelData": ")";
    scene("MissingData", stats + R"(leveldata/missing.json"}}})");
    scene("BrokenData", stats + R"(leveldata/broken.json"}}})");
    // Has no die_easy, which is the fault the BrokenData case expects to see named.
    files.write("leveldata/broken.json", R"({"die_hard": 0, "die_normal": 1})");
    files.write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": {"NoSuchType": {}}}]})");
    // This scene has no marker and is written by hand, so its list entry is added by hand too,
    // along with the bracket that closes the list.
    list += R"(,{"name": "Broken", "file": "scenes/Broken.json"}])";
    files.write("scenes/scenes.json", list);
    EngineDef def = GameWorld::def();
    // Must be set before the Engine is created from the definition, and the files above must be in
    // place by then as well.
    def.assetRoot = files.root();
    engine = std::make_unique<Engine>(def);
    SceneTransition::shouldPlayOpeningAnimation = false;
  }
  ~Switching() override { SceneTransition::shouldPlayOpeningAnimation = false; }

  // Loads without any transition and runs one frame so that the scene's components start. A failed
  // assertion leaves only this helper, not the test that called it.
  void start(const std::string& name) {
    ASSERT_TRUE(engine->scenes().loadNow(name)) << (log().lines().empty() ? "" : log().lines().back().text);
    frames(1);
  }
  // Input is prepared before each engine frame with the same frame time. The optional dt lets a
  // test mix frame lengths.
  void frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) {
      engine->input().beginFrame(engine->time().frameCount(), float(dt));
      engine->frame(dt);
    }
  }
  Scene& scene() { return *engine->scene(); }
  // Asks for the scene's name and its marker object, so a scene that changed its name without its
  // contents does not pass.
  bool in(const std::string& name) { return scene().name() == name && scene().findPath("/" + name + "Marker"); }
  // This and the helpers below search the current scene on every call, so after a switch they
  // return the new scene's objects. They dereference the result unchecked and suit only scenes
  // that have a Transition.
  SceneTransition& transition() { return *scene().findPath("/Transition")->getComponent<SceneTransition>(); }
  Animator& animator() { return *scene().findPath("/Transition")->getComponent<Animator>(); }
  UiImage& bar() { return *scene().findPath("/Transition/Bar")->getComponent<UiImage>(); }
  std::string percent() { return scene().findPath("/Transition/Percentage")->getComponent<UiText>()->text; }
  Log& log() { return engine->log(); }
  // Matches a part of an error line; hasError below wants the whole line to be equal.
  bool hasErrorAbout(const std::string& text) {
    for (const LogLine& l : log().lines())
      if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
  }
  bool hasError(const std::string& line) {
    for (const LogLine& l : log().lines())
      if (l.level == LogLevel::Error && l.text == line) return true;
    return false;
  }
};

TEST_F(Switching, TheNewSceneReplacesTheOldOnlyAfterTheClosingAnimationAndThenOpens) {
  start("First");
  EXPECT_EQ(animator().currentStateName(), "Idle");  // the first scene of a run opens without the animation
  EXPECT_EQ(SceneTransition::instance.get(), &transition());

  SceneTransition::SwitchToScene("Second", transition());
  // Checked before any frame has run: the switch resets the display at once.
  EXPECT_EQ(percent(), "0%");
  EXPECT_FLOAT_EQ(bar().fillAmount(), 0);
  engine->scenes().waitForWorker();  // the load is done long before the animation
  float lastFill = 0;
  int frame = 0;
  for (; frame < 100 && in("First"); ++frame) {
    frames(1);
    // The frame that brought the new scene in must skip the checks, since percent() and bar()
    // would then read the new scene. Leaving here also keeps the counter at the number of frames
    // spent in the old scene.
    if (!in("First")) break;
    // The load is complete but held, and a held load reports 90%. The rest comes only with the
    // release.
    EXPECT_EQ(percent(), "90%");
    // The bar closes part of the gap to 0.9 in each frame, so it keeps growing but by smaller and
    // smaller steps.
    EXPECT_GT(bar().fillAmount(), lastFill);
    lastFill = bar().fillAmount();
  }
  // 0.5 s of closing clip: replaced between frames once its last event has fired.
  EXPECT_EQ(frame, 25);
  ASSERT_TRUE(in("Second"));
  // Still set here because the new scene has not run a frame; its transition uses the flag up in
  // the next one.
  EXPECT_TRUE(SceneTransition::shouldPlayOpeningAnimation);
  frames(1);
  EXPECT_FALSE(SceneTransition::shouldPlayOpeningAnimation);
  EXPECT_EQ(animator().currentStateName(), "Opening");
  EXPECT_FLOAT_EQ(bar().fillAmount(), 1);
  EXPECT_EQ(SceneTransition::instance.get(), &transition());
  // 0.6 s, enough for the 0.5 s opening clip to end and the state machine to fall back to Idle.
  frames(30);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_FALSE(scene().findPath("/Transition/Cover")->activeSelf());
}

TEST_F(Switching, TheBarClosesFiveTimesTheFrameTimeOfTheGapAndStandsStillAtTimeScaleZero) {
  start("First");
  SceneTransition::SwitchToScene("Second", transition());
  engine->scenes().waitForWorker();
  frames(1);
  EXPECT_NEAR(bar().fillAmount(), 0.9f * 0.1f, 1e-6f);  // k = 0.02 × 5
  // A longer frame gives k = 0.05 × 5 = 0.25, so the bar goes from 0.09 to 0.09 + 0.81 × 0.25 =
  // 0.2925.
  frames(1, 0.05);
  EXPECT_NEAR(bar().fillAmount(), 0.09f + (0.9f - 0.09f) * 0.25f, 1e-6f);
  const float held = bar().fillAmount();
  // The bar moves by scaled time, so k becomes 0 and the gap stays as it is.
  engine->time().setTimeScale(0);
  frames(5);
  EXPECT_FLOAT_EQ(bar().fillAmount(), held);
  EXPECT_EQ(percent(), "90%");
  frames(30);  // the closing clip runs in real time: the switch completes even from a paused level
  EXPECT_TRUE(in("Second"));
  engine->time().setTimeScale(1);
}

TEST_F(Switching, TheMenuIsTheFirstSceneOfTheListUntilThereIsAMainMenu) {
  start("Second");
  // No scene in this fixture's list is called MainMenu, so the request falls back to the first
  // entry.
  transition().call("SwitchToMenu", Value());
  engine->scenes().waitForWorker();
  frames(30);
  EXPECT_TRUE(in("First"));
  // transition() is looked up again here, in the scene that has just arrived. The restart goes
  // through the same closing and loading as any other switch.
  transition().RestartScene();
  engine->scenes().waitForWorker();
  frames(30);
  EXPECT_TRUE(in("First"));
  // The scene's name is the same before and after, so the state is the evidence. About 26 of the
  // 30 frames go to closing and replacing, which leaves the new copy a few frames into its 0.5 s
  // opening; without a restart it would be back in Idle.
  EXPECT_EQ(animator().currentStateName(), "Opening");
}

TEST_F(Switching, PercentagesRoundHalvesToTheEvenNeighbour) {
  // 12.5 goes down to 12 and 13.5 up to 14, each to the even side; 90.5 gives 90 for the same
  // reason.
  const std::pair<float, const char*> cases[] = {{0, "0%"},      {0.004f, "0%"},  {0.125f, "12%"}, {0.135f, "14%"},
                                                 {0.46f, "46%"}, {0.905f, "90%"}, {1, "100%"}};
  for (auto [p, text] : cases) EXPECT_EQ(SceneTransition::percentText(p), text) << p;
}

TEST_F(Switching, ASecondSwitchWhileOneIsUnderWayIsIgnored) {
  start("First");
  SceneTransition::SwitchToScene("Second", transition());
  transition().call("SwitchToScene", Value("Bare"));  // a double click
  engine->scenes().waitForWorker();
  // Exactly one line is logged, and it names both scenes. The first request keeps its course and
  // lands in "Second" below.
  EXPECT_EQ(log().count("SceneTransition: the switch to \"Second\" is under way; the switch to \"Bare\" is ignored"),
            1);
  frames(40);
  EXPECT_TRUE(in("Second"));
}

// Each case opens one scene, asks for another and states where the player ends up. A refused or
// failed switch must return to an uncovered starting scene; a scene whose transition cannot
// animate must still switch, only without the animation.
TEST_F(Switching, FaultsSayWhatIsWrongAndNeverStrandThePlayerNorTouchTheStore) {
  struct Case {
    const char* fault;
    std::string from, to;
    std::vector<std::string> errors;  // logged (the start of an error line), each naming the file or object
    std::string landsIn;
  };
  const std::string noAnimator =
      "assets/scenes/NoAnimator.json: /Transition SceneTransition: its object has no Animator with a state machine; "
      "switches from this scene happen at once";
  const std::string noEvent =
      "assets/scenes/NoEvent.json: /Transition SceneTransition: no clip of its Animator's state machine "
      "\"anim/noevent.animator.json\" has the event \"OnAnimationOver\" that ends the closing animation; switches "
      "from this scene happen at once";
  // An empty error list means that the exact wording is left open and only the target scene's file
  // path has to appear.
  const Case cases[] = {
      {"a name not in the scene list: nothing closes, the scene stays",
       "First",
       "lvl002 (1_hard)",
       {"assets/scenes/First.json: /Transition SceneTransition: there is no scene named \"lvl002 (1_hard)\" in the "
        "scene list; the current scene stays"},
       "First"},
      {"a level naming a targets file that is missing: the level does not open, the scene opens again",
       "First",
       "MissingData",
       {"assets/scenes/MissingData.json: /Statistics GameMode_statistics.levelData: asset file "
        "\"leveldata/missing.json\" does not exist"},
       "First"},
      {"a level whose targets file is malformed",
       "First",
       "BrokenData",
       {"assets/scenes/BrokenData.json: /Statistics GameMode_statistics.levelData: assets/leveldata/broken.json: "
        "die_easy: is missing (a whole number of 0 or more)"},
       "First"},
      {"a scene file with errors", "First", "Broken", {}, "First"},
      {"a scene without a transition: the switch happens at once",
       "Bare",
       "First",
       {"assets/scenes/Bare.json: /BareMarker Scenes_Buttons: SceneTransition.SwitchToScene(\"First\"): this scene "
        "has no started SceneTransition; switching at once"},
       "First"},
      {"a transition without its Animator", "NoAnimator", "Second", {noAnimator}, "Second"},
      {"a closing animation without its event", "NoEvent", "First", {noEvent}, "First"},
  };
  PrefStore& prefs = engine->prefs();
  // One value of each kind, int, string and float, so that a change to any of them shows in the
  // comparison.
  prefs.setInt("season1_TrainingBegin", 1);
  prefs.setString("RequestLevelWindow", "season1_HermesTrials");
  prefs.setFloat("Resolution", 0.7f);
  prefs.save();
  // Flattens the store to a single string of key=value pairs, so keys that are added, lost or
  // altered make it differ. The visitor prints whichever type an entry holds.
  const auto stored = [&] {
    std::string all;
    for (const PrefEntry& e : prefs.entries())
      all += e.key + "=" + std::visit([](const auto& v) { return ::testing::PrintToString(v); }, e.value) + ";";
    return all;
  };
  // Taken once, before the loop: the cases share one engine and store, so a change made by one of
  // them would also show in those after it.
  const std::string before = stored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Cleared before start(), so errors logged while the scene opens count for this case and those
    // of earlier cases do not.
    log().clear();
    start(c.from);
    // Added to the marker because the "Bare" scene has no Transition to call from. The object's
    // path and the component's name then appear in that case's expected error.
    Component& caller = *scene().findPath("/" + c.from + "Marker")->addComponent<Scenes_Buttons>();
    SceneTransition::SwitchToScene(c.to, caller);
    engine->scenes().waitForWorker();
    // 1.2 s, long enough for a full closing and, when the load fails, for the opening that
    // uncovers the old scene again.
    frames(60);
    std::string errors;
    for (const LogLine& l : log().lines())
      if (l.level == LogLevel::Error) errors += l.text + "\n";
    for (const std::string& line : c.errors) EXPECT_TRUE(hasErrorAbout(line)) << line << "\nlogged:\n" << errors;
    if (c.errors.empty()) {
      EXPECT_TRUE(hasErrorAbout("assets/scenes/" + c.to + ".json")) << errors;
    }
    EXPECT_TRUE(in(c.landsIn));
    // Whatever way the case went, the cover must not be left over the scene the player is in.
    if (Object* cover = scene().findPath("/Transition/Cover")) {
      EXPECT_FALSE(cover->activeSelf()) << "uncovered";
    }
    EXPECT_EQ(stored(), before);
  }
}

TEST_F(Switching, SceneButtonsReplaceTheSceneAtOnceOrSayTheSceneIsMissing) {
  start("First");
  auto* buttons = scene().findPath("/FirstMarker")->addComponent<Scenes_Buttons>();
  // Paired by index with the names below, so a new operation needs an entry at the same place in
  // both lists.
  const char* ops[] = {"toLevel_01",       "toLevel_02",      "toLevel_02_1hard", "toLevel_02_1hardscript",
                       "toLevel_01nolava", "toLevel_01test1", "toLevel_01test2",  "toSelect_Level_Menu"};
  const char* names[] = {"lvl001",       "lvl002",      "lvl002 (1_hard)", "lvl002 (1_hard)script",
                         "lvl001nolava", "lvl001test1", "lvl001test2",     "SelectLevel"};
  for (std::size_t i = 0; i < std::size(ops); ++i) {
    ASSERT_TRUE(buttons->call(ops[i], Value())) << ops[i];
    // None of these scenes is in the fixture's list, so each call fails with a line that quotes
    // the name it asked for. That is how the link between operation and scene is checked without
    // loading a level.
    EXPECT_TRUE(hasError("there is no scene named \"" + std::string(names[i]) + "\" in the scene list")) << names[i];
  }
  // A frame passes so that a replacement still waiting would take effect; the scene must be the
  // same afterwards.
  frames(1);
  EXPECT_TRUE(in("First"));
}

}  // namespace
}  // namespace vl::test
