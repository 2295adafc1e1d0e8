// The level's pause: time, sound and the in-play interface, the settings
// panels, and the main menu's level-window request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

// Counts the physics steps of its scene.
class StepCounter : public Component {
 public:
  int steps = 0;
  // Called once for each physics step, so a count that stands still means that physics does too.
  void fixedUpdate() override { ++steps; }
};

// A level with two in-play objects, seven panels, two sounds and a step counter, all wired to one
// PauseController. The constructor only builds the scene; the controller's start shows its effect
// in the first frame a test runs, so the tests begin with w.frames(). They then press buttons by
// method or by name and compare time, sound and the list of shown panels.
struct PauseLevel : ::testing::Test {
  GameWorld w;
  PauseController* pause = nullptr;
  AudioSource* music = nullptr;
  AudioSource* effect = nullptr;
  StepCounter* counter = nullptr;
  Object *joystick, *gameplay, *pauseCanvas, *menu, *graphics, *sounds, *controls, *language, *languageBackdrop;

  PauseLevel() {
    TypeRegistry::instance().add<StepCounter>("PauseTestStepCounter");
    // A static flag shared by every scene and test in the process. It is cleared here and again in
    // the destructor, so a test that ends while paused cannot silence the next one.
    AudioListener::paused = false;
    Scene& s = *w.scene;
    s.beginBuild();
    Object* root = s.createObject("Level");
    // Creates a child of the level root in the given active state, as if the level had been saved
    // that way.
    auto panel = [&](const char* name, bool shown) {
      Object* o = s.createObject(name, root);
      o->setActive(shown);
      return o;
    };
    joystick = panel("Joystick", true);
    gameplay = panel("GameplayCanvas", true);
    // Panels the level was saved with open are closed at start.
    pauseCanvas = panel("PauseCanvas", true);
    menu = panel("SettingsMenuCanvas", true);
    graphics = panel("SettingsGraphycsCanvas", false);
    sounds = panel("SettingsSoundsCanvas", false);
    controls = panel("SettingsControlsCanvas", false);
    language = panel("SettingsLanguageCanvas", false);
    languageBackdrop = panel("SettingsLanguageCanvasBackgr", false);

    Object* musicObject = s.createObject("Music", root);
    music = musicObject->addComponent<AudioSource>();
    music->clip = clip("soundtrack", 100);
    // Exempts the music from the listener's pause. The effect below lacks this flag, so the pair
    // shows both behaviours during one pause.
    music->ignoreListenerPause = true;
    Object* effectObject = s.createObject("Effect", root);
    effect = effectObject->addComponent<AudioSource>();
    effect->clip = clip("hum", 100);
    counter = root->addComponent<StepCounter>();

    // The fields are set before endBuild, so the controller has its panels and music by the time
    // it starts.
    pause = root->addComponent<PauseController>();
    pause->MusicSinX = music;
    pause->Joystick = joystick;
    pause->GameplayCanvas = gameplay;
    pause->PauseCanvas = pauseCanvas;
    pause->SettingsMenuCanvas = menu;
    pause->SettingsGraphycsCanvas = graphics;
    pause->SettingsSoundsCanvas = sounds;
    pause->SettingsControlsCanvas = controls;
    pause->SettingsLanguageCanvas = language;
    pause->SettingsLanguageCanvasBackgr = languageBackdrop;
    s.endBuild({root});
  }
  ~PauseLevel() override { AudioListener::paused = false; }

  static Asset<AudioClip> clip(const std::string& name, double seconds) {
    return Asset<AudioClip>(std::const_pointer_cast<AudioClip>(AudioClip::withLength(name, seconds)), name);
  }

  // Names come out in the fixed order of this list, not the order of opening, so expected lists
  // must follow it: the language panel before its backdrop.
  std::vector<std::string> shownPanels() const {
    std::vector<std::string> out;
    for (Object* o : {pauseCanvas, menu, graphics, sounds, controls, language, languageBackdrop})
      if (o->activeSelf()) out.push_back(o->name());
    return out;
  }
  // False as soon as one of the two is hidden; a test that needs both hidden has to look at each
  // object.
  bool inPlayInterfaceShown() const { return joystick->activeSelf() && gameplay->activeSelf(); }
};

TEST_F(PauseLevel, StartRestoresTimeAndClosesThePanels) {
  // Values a previous scene could have left behind, set before the first frame. They differ from
  // what is expected below, so the checks pass only if the start writes time and sound itself.
  w.time().setTimeScale(0.05f);
  w.time().setFixedDeltaTime(0.001f);
  AudioListener::paused = true;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.time().timeScale(), 1);
  EXPECT_FLOAT_EQ(w.time().fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(pause->isPaused);
  EXPECT_FALSE(AudioListener::paused);
  EXPECT_TRUE(shownPanels().empty());
  EXPECT_TRUE(inPlayInterfaceShown());
}

TEST_F(PauseLevel, PauseFreezesTimeAndSoundAndThePauseButtonResumes) {
  // Lets the sounds and the physics get under way, so that the positions and counts taken next are
  // from a running level.
  w.frames(3);
  const double effectAt = effect->playbackTime();
  const int steps = counter->steps;
  pause->onPauseButtonClick();
  EXPECT_TRUE(pause->isPaused);
  EXPECT_FLOAT_EQ(w.time().timeScale(), 0);
  EXPECT_FLOAT_EQ(w.time().fixedDeltaTime(), 0.02f);  // left as it was
  EXPECT_TRUE(AudioListener::paused);
  // The music slows to 0.8 of its pitch while paused and must return to 1 on resume.
  EXPECT_FLOAT_EQ(music->pitch, 0.8f);
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"PauseCanvas"});
  EXPECT_FALSE(joystick->activeSelf());
  EXPECT_FALSE(gameplay->activeSelf());

  // Read after the pause began, so any growth below happened during the pause.
  const double musicAt = music->playbackTime();
  w.frames(10);
  EXPECT_EQ(counter->steps, steps);  // no physics steps
  EXPECT_DOUBLE_EQ(effect->playbackTime(), effectAt);
  // A sound held by the listener still counts as playing; only its position stands still, which
  // lets it carry on from the same place.
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_GT(music->playbackTime(), musicAt);  // marked to play on

  // The same button toggles: the first click paused the level, this one resumes it.
  pause->onPauseButtonClick();
  EXPECT_FALSE(pause->isPaused);
  EXPECT_FLOAT_EQ(w.time().timeScale(), 1);
  EXPECT_FALSE(AudioListener::paused);
  EXPECT_FLOAT_EQ(music->pitch, 1);
  EXPECT_TRUE(shownPanels().empty());
  EXPECT_TRUE(inPlayInterfaceShown());
  // Two frames are 0.04 s, room for at least one physics step of 0.02 s.
  w.frames(2);
  EXPECT_GT(counter->steps, steps);
  EXPECT_GT(effect->playbackTime(), effectAt);
}

TEST_F(PauseLevel, SettingsPanelsOpenAndCloseAsTheirButtonsSay) {
  w.frames(1);
  pause->PauseLevel();
  struct Case {
    const char* op;  // called by name, as the panels' buttons do
    std::vector<std::string> shown;
  };
  // The steps form one walk and their order matters, since each starts from the panel the previous
  // one left open. Opening a sub-panel hides the settings menu and closing it brings the menu
  // back.
  const Case steps[] = {
      {"onSettingsMenuOpenButtonClick", {"SettingsMenuCanvas"}},
      {"onSettingsGraphycsOpenButtonClick", {"SettingsGraphycsCanvas"}},
      {"onSettingsGraphycsCloseButtonClick", {"SettingsMenuCanvas"}},
      {"onSettingsSoundsOpenButtonClick", {"SettingsSoundsCanvas"}},
      {"onSettingsSoundsCloseButtonClick", {"SettingsMenuCanvas"}},
      {"onSettingsControlsOpenButtonClick", {"SettingsControlsCanvas"}},
      {"onSettingsControlsCloseButtonClick", {"SettingsMenuCanvas"}},
      {"onSettingsLanguageOpenButtonClick", {"SettingsLanguageCanvas", "SettingsLanguageCanvasBackgr"}},
      {"onSettingsLanguageCloseButtonClick", {"SettingsMenuCanvas"}},
      // Closing the menu shows nothing else: the pause screen stays hidden.
      {"onSettingsMenuCloseButtonClick", {}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Asserted because a call that fails would leave the wrong panel open and make the later steps
    // meaningless.
    ASSERT_TRUE(pause->call(steps[i].op, Value())) << steps[i].op;
    EXPECT_EQ(shownPanels(), steps[i].shown) << steps[i].op;
    // Moving between panels must neither resume the level nor bring back the in-play interface.
    EXPECT_TRUE(pause->isPaused);
    EXPECT_FALSE(inPlayInterfaceShown());
  }
}

TEST_F(PauseLevel, ResumingFromAnOpenPanelClosesEveryPanel) {
  w.frames(1);
  pause->PauseLevel();
  pause->onSettingsMenuOpenButtonClick();
  // Two panels deep, with the graphics panel in place of the menu. Resuming must work from here
  // without the close buttons being pressed first.
  pause->onSettingsGraphycsOpenButtonClick();
  pause->ResumeLevel();
  EXPECT_TRUE(shownPanels().empty());
  EXPECT_TRUE(inPlayInterfaceShown());
  EXPECT_FLOAT_EQ(w.time().timeScale(), 1);
}

TEST_F(PauseLevel, LevelWindowRequestIsStoredAndSaved) {
  w.frames(1);
  // The operation is looked up by name first, because the call below reaches it through the same
  // name with its text wrapped in a Value.
  ASSERT_TRUE(pause->type().operation("SetRequest_LevelsWindow"));
  pause->call("SetRequest_LevelsWindow", Value("season1_HermesTrials"));
  EXPECT_EQ(w.engine.prefs().getString("RequestLevelWindow"), "season1_HermesTrials");
  // A second request replaces the stored one; there is a single key, so only the latest request
  // survives.
  pause->SetRequest_LevelsWindow("season1_WorldApocalypse");
  EXPECT_EQ(w.engine.prefs().getString("RequestLevelWindow"), "season1_WorldApocalypse");
}

TEST_F(PauseLevel, LeavingAPausedLevelDoesNotKeepTheNextSceneSilent) {
  w.frames(1);
  pause->PauseLevel();
  // The scene goes away without ResumeLevel being called. The listener flag is static and would
  // outlive the scene if leaving it did not clear the flag.
  w.engine.scenes().replaceWithEmpty("MainMenu");
  // The fixture's pointer still refers to the scene that was replaced, so it is fetched again.
  w.scene = w.engine.scene();
  EXPECT_FALSE(AudioListener::paused);
}

}  // namespace
}  // namespace vl::test
