// The game's way in, scene by scene: the first start through the consent
// and the language to the intro and the main menu, a later start, the main
// menu's panels and level windows, the level guide, and the wiring every
// menu scene shares (every control clicks, every text is localised).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MenuSceneRig.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/PauseController.hpp"
#include "levelflow/PrefKeys.hpp"
#include "levelflow/SceneTransition.hpp"
#include "menus/MainMenu.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/packages/LocalizedText.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl::test {
namespace {

// Both the chooser's own controls and its carousel lie below this path.
const std::string kChooser = "/LaunchCanvas/Panel_ChooseLocalization";

TEST(MenuScenesTest, AFirstStartGoesThroughConsentAndLanguageToTheIntroAndTheMainMenu) {
  MenuScenes m("Launch");
  // The scene's components start in the first frame, so what is shown and stored is read only
  // after it.
  m.w.frames(1);
  PrefStore& prefs = m.w.engine.prefs();
  EXPECT_TRUE(m.shown("/LaunchCanvas/Panel_GDPR"));
  EXPECT_FALSE(m.shown("/LaunchCanvas/Panel_Intro"));
  EXPECT_FALSE(m.shown("/Adverts"));
  EXPECT_TRUE(m.shown("/BackgroundSound"));
  EXPECT_EQ(prefs.getInt(prefkey::freeLiveAdvertising), 1);

  m.click("/LaunchCanvas/Panel_GDPR/NonPersonal");
  EXPECT_EQ(prefs.getInt(prefkey::isNonPesonalAds), 1);
  EXPECT_FALSE(m.shown("/LaunchCanvas/Panel_GDPR"));
  // No language has been picked yet, so the panel names English.
  EXPECT_EQ(m.text("/LaunchCanvas/Panel_Localization/Current"), "The game speaks English.");

  m.click("/LaunchCanvas/Panel_Localization/Choose");
  EXPECT_TRUE(m.shown(kChooser));
  EXPECT_FALSE(m.shown(kChooser + "/Button_ApplyLanguage"));
  EXPECT_EQ(m.text(kChooser + "/Carousel/Page1/Name"), "English");
  // The carousel opens on page 1, and each press moves one page: three presses reach page 4.
  for (int i = 0; i < 3; ++i) m.click(kChooser + "/Carousel/Right");
  EXPECT_EQ(m.text(kChooser + "/Carousel/Page4/Name"), "Deutsch");
  m.click(kChooser + "/Carousel/Page4/Select");
  EXPECT_EQ(prefs.getString(Localization::kPrefKey), "de");
  EXPECT_EQ(m.text(kChooser + "/Title"), "Wähle deine Sprache") << "the shown texts change at once";
  EXPECT_TRUE(m.shown(kChooser + "/Carousel/Page4/InUse"));
  EXPECT_TRUE(m.shown(kChooser + "/Button_ApplyLanguage"));
  // Picking a language stores the language alone. The launch mark waits for the Apply button,
  // which the pick has just revealed.
  EXPECT_FALSE(prefs.hasKey(prefkey::isFirstLaunch));

  m.click(kChooser + "/Button_ApplyLanguage");
  EXPECT_TRUE(m.shown("/LaunchCanvas/Panel_Intro"));
  EXPECT_FALSE(m.shown("/BackgroundSound"));
  EXPECT_EQ(prefs.getInt(prefkey::isFirstLaunch), 1);
  // The adverts start once, after the consent is stored, so the line carries the player's answer
  // (1) and not a default.
  EXPECT_EQ(m.w.log().count("adverts: initialised (stub, no network connection); consent isNonPesonalAds = 1: "
                            "non-personalised adverts only"),
            1);
  EXPECT_EQ(m.text("/LaunchCanvas/Panel_Intro/Skip/Label"), "Überspringen");
  auto* camera = m.at("/Intro")->getComponent<Animator>();
  // Gives the animator, shown only since the last click, time to enter its first state before the
  // state is read.
  m.w.frames(2);
  EXPECT_EQ(camera->currentStateName(), "StartFade");
  EXPECT_FALSE(m.shown("/LaunchCanvas/Panel_Intro/LogoNeon"));

  // 250 frames of 0.02 s are 5 s. With the frame run by the click and the 2 above, the time is
  // just past the end of the opening.
  m.w.frames(250);  // the 5 s opening has ended: the loop, the neon logo, phase 1
  EXPECT_TRUE(m.shown("/LaunchCanvas/Panel_Intro/LogoNeon"));
  EXPECT_EQ(camera->currentStateName(), "Phase1");

  m.click("/LaunchCanvas/Panel_Intro/Skip");
  EXPECT_EQ(m.w.log().count("startgame"), 1);
  // The switch plays a closing animation before it loads, so the new scene is waited for. An
  // assertion, because the paths below exist only in the main menu.
  ASSERT_TRUE(m.reach("MainMenu"));
  m.w.frames(1);
  // The language chosen in the first scene carries over to the next one through the store.
  EXPECT_EQ(m.text("/canvas_mainButtons/Play/Label"), "Spielen");
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

TEST(MenuScenesTest, ALaterStartOpensTheIntroAtOnceWhichEndsInTheMainMenuByItself) {
  MenuScenes m("Launch");
  m.w.engine.prefs().setInt(prefkey::isFirstLaunch, 1);
  m.w.engine.prefs().setString(Localization::kPrefKey, "fr");
  // The constructor has already loaded the scene with an empty store. Loading it again lets its
  // components start with the mark and the language in place, and as no frame has run in between,
  // the clock still starts from 0.
  m.w.load("Launch");
  m.w.frames(1);
  EXPECT_TRUE(m.shown("/LaunchCanvas/Panel_Intro"));
  EXPECT_FALSE(m.shown("/LaunchCanvas/Panel_GDPR"));
  EXPECT_TRUE(m.shown("/Adverts"));
  EXPECT_EQ(m.text("/LaunchCanvas/Panel_Intro/Skip/Label"), "Passer");
  // 5 s of opening, then the 8 s of the camera's first phase end with the
  // switch, which closes over the intro for another 0.5 s.
  for (int frame = 0; frame < 800 && m.w.scene->name() == "Launch"; ++frame) m.w.frames(1);
  // The loop gives up after 800 frames, 16 s, so an intro that does not end fails here instead of
  // hanging the run.
  EXPECT_EQ(m.w.scene->name(), "MainMenu");
  // 5 + 8 + 0.5 = 13.5 s. The tolerance of 0.1 s is five frames.
  EXPECT_NEAR(m.w.time().time(), 13.5, 0.1);
  // The intro that runs out logs the same line as the Skip button, and only once, so the switch
  // was not asked for twice.
  EXPECT_EQ(m.w.log().count("startgame"), 1);
}

TEST(MenuScenesTest, TheMainMenuStartsOnItsButtonsAndOpensEveryPanel) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  auto* menu = m.at("/Menu")->getComponent<MainMenu>();
  ASSERT_NE(menu, nullptr);
  // Walks the menu's registered fields rather than a list written here, so a new object field is
  // checked as soon as it is registered. Fields of other kinds are passed over.
  for (const FieldInfo& f : menu->type().fields) {
    if (f.kind != ValueKind::Object) continue;
    EXPECT_TRUE(f.get(*menu).as<Ref<Object>>()) << f.name << " is not set";
  }
  EXPECT_TRUE(m.shown("/canvas_mainButtons"));
  EXPECT_TRUE(m.shown("/Logo3D"));

  struct Case {
    std::string control, opens, back;
  };
  const Case cases[] = {
      {"/canvas_mainButtons/Settings", "/SettingsMenuCanvas", "/SettingsMenuCanvas/Back"},
      {"/canvas_mainButtons/Language", "/SettingsLanguageCanvas", "/SettingsLanguageCanvas/Back"},
      {"/canvas_mainButtons/Credits", "/canvas_authors", "/canvas_authors/Back"},
      {"/canvas_mainButtons/Exit", "/canvas_exitGame", "/canvas_exitGame/No"},
      {"/canvas_mainButtons/Play", "/SeasonsMenuCanvas", "/SeasonsMenuCanvas/Back"},
  };
  // Each case has to end on the main buttons, because click() fails on a control that is not shown
  // and the next case starts from there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    m.click(c.control);
    EXPECT_TRUE(m.shown(c.opens));
    EXPECT_FALSE(m.shown("/canvas_mainButtons"));
    EXPECT_FALSE(m.shown("/Logo3D"));
    m.click(c.back);
    EXPECT_FALSE(m.shown(c.opens));
    EXPECT_TRUE(m.shown("/canvas_mainButtons"));
    EXPECT_TRUE(m.shown("/Logo3D"));
  }
  // The four settings panels' places: each opens from the settings menu and goes back to it.
  m.click("/canvas_mainButtons/Settings");
  for (std::string panel : {"Graphics", "Sounds", "Controls", "Privacy"}) {
    // The places follow no common pattern: three canvases sit under a parent of their own, while
    // the privacy panel is a root object with a differently named back button. Hence the table,
    // and the choice of button below.
    const std::string place = panel == "Graphics"   ? "/GraphicsSettings/SettingsGraphycsCanvas"
                              : panel == "Sounds"   ? "/SoundsSettings/SettingsSoundsCanvas"
                              : panel == "Controls" ? "/ControlsSettings/SettingsControlsCanvas"
                                                    : "/SettingsPrivacyPolicy";
    m.click("/SettingsMenuCanvas/" + panel);
    EXPECT_TRUE(m.shown(place)) << place;
    m.click(place + (panel == "Privacy" ? "/Back" : "/BackButton"));
    // The loop relies on this: the next panel's control can be clicked only while the settings
    // menu is shown.
    EXPECT_TRUE(m.shown("/SettingsMenuCanvas"));
  }
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

TEST(MenuScenesTest, TheCreditsRollAndLeavingThemHidesTheGroups) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Credits");
  EXPECT_TRUE(m.shown("/canvas_authors/Group1"));
  EXPECT_FALSE(m.shown("/canvas_authors/Group2"));
  // Group 1 shows at once and the others follow a second apart, so the fourth is due at 3 s, which
  // is 150 frames.
  m.w.frames(150);
  EXPECT_TRUE(m.shown("/canvas_authors/Group4"));
  m.click("/canvas_authors/Back");
  m.click("/canvas_mainButtons/Credits");
  EXPECT_TRUE(m.shown("/canvas_authors/Group1"));
  // Back must both stop the routine and hide the groups. With the routine only stopped, groups 2
  // to 4 would still be on and the second opening would show the four together.
  EXPECT_FALSE(m.shown("/canvas_authors/Group2")) << "the roll starts again";
}

TEST(MenuScenesTest, TheExitPanelQuitsTheGame) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Exit");
  // The Exit control only opens the question. The request to quit comes from Yes.
  EXPECT_FALSE(m.w.engine.app().quitRequested());
  m.click("/canvas_exitGame/Yes");
  EXPECT_TRUE(m.w.engine.app().quitRequested());
}

TEST(MenuScenesTest, TheLanguagePanelChangesTheMenusTextsAtOnce) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Language");
  // The carousel wraps round: one step left of page 1 lands on page 5.
  m.click("/SettingsLanguageCanvas/Carousel/Left");  // page 5: Français
  m.click("/SettingsLanguageCanvas/Carousel/Page5/Select");
  EXPECT_EQ(m.text("/SettingsLanguageCanvas/Back/Label"), "Retour");
  m.click("/SettingsLanguageCanvas/Back");
  // This label was hidden while the language changed, so it shows that texts outside the open
  // panel follow too.
  EXPECT_EQ(m.text("/canvas_mainButtons/Play/Label"), "Jouer");
  EXPECT_EQ(m.w.engine.prefs().getString(Localization::kPrefKey), "fr");
}

const std::string kNormal = "/Season1_NormalLevels/Levels/";
const std::string kChallenge = "/Season1_ChallengeLevels/Levels/";

TEST(MenuScenesTest, TheLevelWindowSetsTheModeAndOpensTheFirstLevel) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Play");
  m.click("/SeasonsMenuCanvas/Season1");
  EXPECT_TRUE(m.shown("/Season1_ChooseMode"));
  m.click("/Season1_ChooseMode/Normal");
  EXPECT_TRUE(m.shown("/Season1_NormalLevels"));
  // The mode is a static that outlives a scene and a test. This check needs it empty at the start,
  // which is why the test clears it again at the end.
  EXPECT_TRUE(m.shown("/Season1_NormalLevels/Modes/Mode_time/Mark")) << "no mode chosen yet plays as time";

  m.click("/Season1_NormalLevels/Modes/Mode_die");
  EXPECT_EQ(GameMode_modeStatic::gameMode, "die");
  EXPECT_TRUE(m.shown("/Season1_NormalLevels/Modes/Mode_die/Mark"));
  EXPECT_FALSE(m.shown("/Season1_NormalLevels/Modes/Mode_time/Mark"));
  // A fresh store: only the first level is open; the rest are locked, and a
  // press where their buttons are lands on the lock.
  EXPECT_FALSE(m.shown(kNormal + "TrainingBegin/CLOSED"));
  EXPECT_TRUE(m.shown(kNormal + "TrainingBegin/Button/NotPassed"));
  // click() calls the button directly and would pass through a lock lying over it. Only a hit test
  // at a screen point shows what a real press would reach.
  UiSystem& ui = m.w.scene->system<UiSystem>();
  for (const char* level : {"LavaTown", "FinalFantasy"}) {
    EXPECT_TRUE(m.shown(kNormal + level + "/CLOSED")) << level;
    const ScreenRect r = m.at(kNormal + level + "/Button")->getComponent<UiRect>()->screenRect();
    // The point is the middle of the button: corners at (100, 40) and (300, 100) would give (200,
    // 70).
    const UiHit hit = ui.hitTest((r.min + r.max) * 0.5f);
    EXPECT_EQ(hit.element, m.at(kNormal + level + "/CLOSED")) << level;
    // The lock takes the hit but carries no control, so the press does nothing.
    EXPECT_EQ(hit.control, nullptr) << level;
  }
  // The same probe on the open level, whose lock is hidden, reaches the button. It shows that the
  // lock, and not the probe, made the difference above.
  const ScreenRect first = m.at(kNormal + "TrainingBegin/Button")->getComponent<UiRect>()->screenRect();
  EXPECT_EQ(ui.hitTest((first.min + first.max) * 0.5f).control,
            m.at(kNormal + "TrainingBegin/Button")->getComponent<Button>());

  m.click(kNormal + "TrainingBegin/Button");
  EXPECT_TRUE(m.reach("TrainingBegin"));
  // The choice has to survive the change of scene, since the level reads it after the menu is
  // gone.
  EXPECT_EQ(GameMode_modeStatic::gameMode, "die");
  GameMode_modeStatic::gameMode.clear();
}

// Each level button of the two windows switches through the menu's transition
// to the scene of its own level, by the level's name.
TEST(MenuScenesTest, EveryLevelButtonSwitchesToItsOwnLevel) {
  // The calls set on the buttons are read instead of clicked. That covers locked levels and levels
  // that are not in the scene list, and it needs no scene to be loaded.
  MenuScenes m("MainMenu");
  m.w.frames(1);
  // Calls are compared by target object, so a button wired to some other object fails even if the
  // operation's name is right.
  const Object* transition = &m.w.scene->findComponent<SceneTransition>()->object();
  for (const SeasonLevel& level : prefkey::season1Levels) {
    const std::string name(level.name);
    SCOPED_TRACE(name);
    Object* button = m.at((level.challenge ? kChallenge : kNormal) + name + "/Button");
    ASSERT_NE(button, nullptr);
    const std::vector<CallBinding>& calls = button->getComponent<Button>()->onClick;
    // Must hold before back() is used, which is undefined on an empty vector.
    ASSERT_FALSE(calls.empty());
    // The switch is expected as the last call, after the click sound and whatever else the button
    // does first.
    const CallBinding& load = calls.back();
    EXPECT_EQ(load.target.get(), transition);
    EXPECT_EQ(load.component + "." + load.operation, "SceneTransition.SwitchToScene");
    // Checked before the argument is indexed. The type is checked next, so that as<std::string>()
    // reads a string.
    ASSERT_EQ(load.argument.size(), 1u);
    ASSERT_TRUE(load.argument[0].is<std::string>());
    EXPECT_EQ(load.argument[0].as<std::string>(), name);
  }
}

TEST(MenuScenesTest, ALevelTheSeasonHasNotBuiltYetLogsTheSceneErrorAndTheMenuStays) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Play");
  m.click("/SeasonsMenuCanvas/Season1");
  m.click("/Season1_ChooseMode/Normal");
  // Unlocks the levels, so the one picked below can be pressed whatever its place in the season.
  m.click("/Season1_NormalLevels/OpenAll");
  // The last of the season's levels not in the scene list yet, while there is one.
  const std::vector<std::string> names = m.w.engine.scenes().names();
  // Each match overwrites the one before, so the last stays: with Ruins and SawChill both absent
  // from the list, this ends as SawChill. With none absent it stays empty and the next block is
  // skipped.
  std::string missing;
  for (const char* level : {"TrainingBegin", "LavaTown", "Ruins", "FantasyDino", "NightTown", "SawChill", "LavaTownTwo",
                            "DinoTerror", "FinalFantasy"})
    if (std::find(names.begin(), names.end(), level) == names.end()) missing = level;
  if (!missing.empty()) {
    EXPECT_FALSE(m.shown(kNormal + missing + "/CLOSED"));
    m.click(kNormal + missing + "/Button");
    m.w.frames(1);
    // A failed switch must leave the running scene in place.
    EXPECT_EQ(m.w.scene->name(), "MainMenu");
    // One press gives one error. The assertion also protects the index on the next line.
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_NE(m.errors()[0].find(missing), std::string::npos) << m.errors()[0];
  }

  // The challenge levels are always open.
  m.click("/Season1_NormalLevels/Back");
  m.click("/Season1_ChooseMode/Challenge");
  EXPECT_FALSE(m.shown("/Season1_ChallengeLevels/Levels/GetOut/CLOSED"));
  EXPECT_FALSE(m.shown("/Season1_ChallengeLevels/Levels/TrashRock/CLOSED"));
}

TEST(MenuScenesTest, ResettingTheProgressAsksFirstAndLocksTheLevelsAgain) {
  MenuScenes m("MainMenu");
  m.w.engine.prefs().setInt("season1_TrainingBegin", 1);
  // Loaded again so that the level windows start with the first level already passed.
  m.w.load("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Play");
  m.click("/SeasonsMenuCanvas/Season1");
  m.click("/Season1_ChooseMode/Normal");
  // With TrainingBegin passed, Ruins is open too, so it serves to show the unlocked state.
  EXPECT_FALSE(m.shown(kNormal + "Ruins/CLOSED"));
  EXPECT_TRUE(m.shown(kNormal + "TrainingBegin/Button/Passed"));
  m.click("/Season1_NormalLevels/Reset");
  EXPECT_TRUE(m.shown("/Season1_NormalLevels/ResetConfirm"));
  m.click("/Season1_NormalLevels/ResetConfirm/No");
  // No has to leave the progress untouched. The key is looked for, not its value, because the
  // reset removes it.
  EXPECT_TRUE(m.w.engine.prefs().hasKey("season1_TrainingBegin"));
  m.click("/Season1_NormalLevels/Reset");
  m.click("/Season1_NormalLevels/ResetConfirm/Yes");
  EXPECT_FALSE(m.w.engine.prefs().hasKey("season1_TrainingBegin"));
  // The locks come back in the open window without the scene being loaded again.
  EXPECT_TRUE(m.shown(kNormal + "LavaTown/CLOSED"));
  EXPECT_TRUE(m.shown(kNormal + "TrainingBegin/Button/NotPassed"));
}

TEST(MenuScenesTest, TheLevelGuideShowsOneLevelAtATimeAndLeadsBack) {
  MenuScenes m("MainMenu");
  m.w.frames(1);
  m.click("/canvas_mainButtons/Play");
  m.click("/SeasonsMenuCanvas/Guide");
  m.w.frames(1);
  // The paths below belong to this scene, so the test stops here if the switch failed.
  ASSERT_EQ(m.w.scene->name(), "SelectLevel");
  m.w.frames(1);
  // The guide's start sets the launch mark as well, even when the store was empty.
  EXPECT_EQ(m.w.engine.prefs().getInt(prefkey::isFirstLaunch), 1);
  EXPECT_TRUE(m.shown("/CanvasMainMenu"));
  m.click("/CanvasMainMenu/PanelMainMenuButtons/Seasons");
  m.click("/CanvasSeasons/Season1");
  m.click("/CanvasSeason_1/LevelsIn_Season1/Level3");
  EXPECT_TRUE(m.shown("/CanvasSeason_1/Info_levels_Season1/info_s1e3"));
  EXPECT_FALSE(m.shown("/CanvasSeason_1/LevelsIn_Season1"));
  EXPECT_EQ(m.text("/CanvasSeason_1/Info_levels_Season1/info_s1e3/Name"), "Ruins");
  // Back returns to the list, but the panel's own flag may stay on under the hidden holder. The
  // checks after Level1 make sure the old panel does not come back with the new one.
  m.click("/CanvasSeason_1/Info_levels_Season1/Back");
  m.click("/CanvasSeason_1/LevelsIn_Season1/Level1");
  EXPECT_TRUE(m.shown("/CanvasSeason_1/Info_levels_Season1/info_s1e1"));
  EXPECT_FALSE(m.shown("/CanvasSeason_1/Info_levels_Season1/info_s1e3"));
  m.click("/CanvasSeason_1/Info_levels_Season1/Back");
  m.click("/CanvasSeason_1/LevelsIn_Season1/Back");
  m.click("/CanvasSeasons/Back");
  m.click("/CanvasMainMenu/PanelMainMenuButtons/MainMenu");
  EXPECT_TRUE(m.reach("MainMenu"));
}

// The texts of a scene that hold words but do not come from the string
// tables. Signs ("<", "II") hold no word, and the texts a component of the
// scene writes are left out: counters and results ("00:13", "Health 75"), the
// load percentage, the language names (from the language list).
std::vector<std::string> unlocalisedTexts(Scene& scene) {
  // The components that some other component refers to. A text among them is taken to be written
  // by the component that holds the reference.
  std::set<const Component*> written;
  // A pass of its own over the whole scene, because the component that writes a text may come
  // after that text in the object order.
  for (Object* o : scene.allObjects())
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->type().fields)
        if (f.kind == ValueKind::Component) written.insert(f.get(*c).as<Ref<Component>>().get());
  std::vector<std::string> out;
  for (Object* o : scene.allObjects()) {
    const UiText* t = o->getComponent<UiText>();
    // Skips objects without a text, texts fed from the string tables, and texts that a component
    // writes.
    if (!t || o->getComponent<LocalizedText>() || written.contains(t)) continue;
    // One lower-case ASCII letter makes a text count as words: "Back" is reported, "II" and
    // "00:13" are not. A caption wholly in capitals, such as "PLAY", counts as a sign and is not
    // reported.
    if (std::any_of(t->text.begin(), t->text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      out.push_back(o->path() + " \"" + t->text + "\"");
  }
  return out;
}

// Every control of the menu scenes makes an interface sound first, and every
// text shown comes from the string tables.
TEST(MenuScenesTest, EveryControlClicksAndEveryTextIsLocalised) {
  for (const char* name : {"Launch", "MainMenu", "SelectLevel"}) {
    SCOPED_TRACE(name);
    MenuScenes m(name);
    int buttons = 0;
    for (Object* o : m.w.scene->allObjects()) {
      if (auto* b = o->getComponent<Button>()) {
        ++buttons;
        // An assertion, because front() on an empty list of calls is undefined.
        ASSERT_FALSE(b->onClick.empty()) << o->path();
        EXPECT_EQ(b->onClick.front().component, "ButtonReact") << o->path();
      }
    }
    // Without a lower bound, a scene that loaded with no buttons would pass the loop without
    // checking anything.
    EXPECT_GT(buttons, 5);
    // Adds a failure for each text and goes on, so one run lists them together.
    for (const std::string& t : unlocalisedTexts(*m.w.scene)) ADD_FAILURE() << t << " is not localised";
  }
}

// The levels speak the player's language too: the in-play counters' captions,
// the level-complete screen, the pause menu and its settings panels, the side
// game. Every scene of the list is a level, a menu or the side game but for
// the engine's test and demo scenes.
TEST(MenuScenesTest, EveryTextOfEveryLevelIsLocalised) {
  // Scenes are left out by name and the rest are checked, so a level added to the scene list is
  // covered without a change here.
  const std::set<std::string> notPlayed = {"TestMenu",  "EngineTest",       "RenderTest",   "PhysicsDemo",
                                           "PeerWorld", "PeerWorldNoSleep", "PeerWorldPile"};
  // The first scene only sets up the world. Each level is then loaded into the same one.
  MenuScenes m("Launch");
  int levels = 0;
  for (const std::string& name : m.w.engine.scenes().names()) {
    if (notPlayed.contains(name) || name == "Launch" || name == "MainMenu" || name == "SelectLevel") continue;
    SCOPED_TRACE(name);
    ++levels;
    ASSERT_TRUE(m.w.load(name));
    // Lets the components start, so the texts are read as they stand in play.
    m.w.frames(1);
    for (const std::string& t : unlocalisedTexts(*m.w.scene)) ADD_FAILURE() << t << " is not localised";
  }
  // Guards against a filter or a scene list that leaves nothing to check.
  EXPECT_GE(levels, 2);
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST(MenuScenesTest, ALevelsPauseMenuSpeaksTheChosenLanguageAndItsCarouselChangesIt) {
  MenuScenes m("Launch");
  m.w.engine.prefs().setString(Localization::kPrefKey, "ru");
  // Loaded after the language is stored, so the level starts in Russian.
  m.w.load("lvl001test1");
  m.w.frames(1);
  // Called directly, as a press on the level's pause button would do it. The frame after it lets
  // the menu appear.
  m.at("/PauseMenu")->getComponent<PauseController>()->onPauseButtonClick();
  m.w.frames(1);
  EXPECT_EQ(m.text("/PauseMenu/PauseCanvas/ResumeButton/Label"), "Продолжить");
  m.click("/PauseMenu/PauseCanvas/SettingsButton");
  m.click("/PauseMenu/SettingsMenuCanvas/LanguageButton");
  // The carousel opens on page 1 even though Russian is in use, so the three steps below reach
  // page 4, German, whatever the language was.
  EXPECT_TRUE(m.shown("/PauseMenu/SettingsLanguageCanvas/Carousel/Page1"));
  for (int i = 0; i < 3; ++i) m.click("/PauseMenu/SettingsLanguageCanvas/Carousel/Right");
  m.click("/PauseMenu/SettingsLanguageCanvas/Carousel/Page4/Select");
  EXPECT_EQ(m.text("/PauseMenu/SettingsLanguageCanvas/BackButton/Label"), "Zurück");
  m.click("/PauseMenu/SettingsLanguageCanvas/BackButton");
  m.click("/PauseMenu/SettingsMenuCanvas/BackButton");
  // The pause canvas was hidden during the change and still has to show the new language on
  // return.
  EXPECT_EQ(m.text("/PauseMenu/PauseCanvas/ResumeButton/Label"), "Weiter");
  EXPECT_EQ(m.w.engine.prefs().getString(Localization::kPrefKey), "de");
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

// Leaving a level through its pause menu lands in the level's window.
TEST(MenuScenesTest, QuittingALevelToTheMenuReopensItsLevelWindow) {
  MenuScenes m("lvl001test1");
  m.w.frames(1);
  m.at("/PauseMenu")->getComponent<PauseController>()->onPauseButtonClick();
  m.w.frames(1);
  m.click("/PauseMenu/PauseCanvas/QuitToMenuButton");
  // Read before the switch ends, because the main menu empties the key when it starts.
  EXPECT_EQ(m.w.engine.prefs().getString(prefkey::RequestLevelWindow), "season1_WorldApocalypse");
  ASSERT_TRUE(m.reach("MainMenu"));
  m.w.frames(1);
  // The request opened the level window in place of the main buttons.
  EXPECT_TRUE(m.shown("/Season1_NormalLevels"));
  EXPECT_FALSE(m.shown("/canvas_mainButtons"));
  EXPECT_EQ(m.w.engine.prefs().getString(prefkey::RequestLevelWindow), "");
  EXPECT_EQ(m.w.time().timeScale(), 1.f) << "the pause is undone";
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

// Every level of the season in the scene list asks for its own window, the
// normal levels' or the challenge levels', from its pause menu's Quit to menu
// and from its level-complete screen's Menu button.
TEST(MenuScenesTest, EverySeasonLevelLeavesForItsOwnLevelWindow) {
  const std::string quit = "/PauseMenu/PauseCanvas/QuitToMenuButton",
                    menu = "/LevelFlow/LevelComplete_Canvas/MenuButton";
  // Used only to ask which scenes exist. No scene is loaded in it.
  GameWorld list;
  int levels = 0;
  for (const SeasonLevel& level : prefkey::season1Levels) {
    const std::string name(level.name);
    // A negative index means the name is not in the scene list.
    if (list.engine.scenes().indexOf(name) < 0) continue;  // not built yet
    ++levels;
    for (const std::string& button : {quit, menu}) {
      SCOPED_TRACE(name + " " + button);
      // A fresh world for each button: leaving through one ends the level, and the stored request
      // of the first must not stand in for that of the second.
      MenuScenes m(name);
      m.w.frames(1);
      if (button == quit) {
        m.w.scene->findComponent<PauseController>()->PauseLevel();
      } else {
        // Hands the player's own controller to the end trigger, which completes the level without
        // walking there.
        Object* player = m.w.scene->findWithTag("Player");
        m.w.scene->findComponent<EndLevelTrigger>()->onTriggerEnter(*player->getComponent<CharacterController>());
      }
      // The pause menu or the level-complete screen needs a frame to appear, and click() fails on
      // a button that is not shown.
      m.w.frames(1);
      m.click(button);
      // The level's challenge flag decides the window: set, it gives the Hermes Trials group;
      // clear, the World Apocalypse group. It has to be read before reach(), since the main menu
      // empties the key.
      EXPECT_EQ(m.w.engine.prefs().getString(prefkey::RequestLevelWindow),
                level.challenge ? prefkey::groupHermesTrials : prefkey::groupWorldApocalypse);
      EXPECT_TRUE(m.reach("MainMenu"));
      EXPECT_TRUE(m.errors().empty()) << m.errors().front();
    }
  }
  // With no season level in the scene list, the loop would check nothing and pass.
  EXPECT_GE(levels, 1);
}

}  // namespace
}  // namespace vl::test
