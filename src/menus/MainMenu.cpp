/*
 * Resets the menu to a known state at start, then lets a request left in the preference store
 * replace the main buttons with a level window. Panels are shown and hidden through object
 * references, some by named methods and others by generic operations that receive the object as an
 * argument. The credits run as a routine that is started and stopped by name. Quitting and web
 * pages go through the engine's app services.
 */
#include "menus/MainMenu.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Time.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

namespace {
// Each group of the credits follows the one before after this much game time.
constexpr float kCreditsGroupDelay = 1.f;
// Seconds of game time in one fixed step while time runs at normal speed.
constexpr float kFixedStepAtScale1 = 0.02f;
}  // namespace

void MainMenu::start() {
  // A level may have left slow motion or a pause behind.
  time().setTimeScale(1.f);
  // Reads the scale back, so it must follow setTimeScale: with the scale at 1 the step is 0.02,
  // whereas a leftover scale of 0.5 would give 0.01.
  time().setFixedDeltaTime(time().timeScale() * kFixedStepAtScale1);
  CloseAllPanels();
  OpenMainButtons();
  // Runs last because a valid request hides the buttons and logo that OpenMainButtons has just
  // shown.
  CheckRequest_LevelsWindow();
}

// Walks over pointers to the references, and hideObject skips those left empty. A new panel must
// be added to this list, or it keeps whatever state the scene gave it.
void MainMenu::CloseAllPanels() {
  for (const Ref<Object>* panel :
       {&canvas_mainButtons, &canvas_exitGame, &canvas_authors, &authorsGroup1, &authorsGroup2, &authorsGroup3,
        &authorsGroup4, &SettingsMenuCanvas, &SettingsGraphycsCanvas, &SettingsSoundsCanvas, &SettingsControlsCanvas,
        &Logo3D, &SettingsLanguageCanvas, &SettingsLanguageCanvasBackgr, &SettingsPrivacyPolicy, &SeasonsMenuCanvas,
        &Season1_ChooseMode, &Season1_NormalLevels, &Season1_ChallengeLevels})
    hideObject(*panel);
}

// The request is used once: after its window opens, the stored text is emptied, so the next visit
// shows the main buttons. The member RequestLevelWindow keeps the text that was read.
void MainMenu::CheckRequest_LevelsWindow() {
  PrefStore& prefs = engine().prefs();
  RequestLevelWindow = prefs.getString(prefkey::RequestLevelWindow);
  if (RequestLevelWindow.empty()) return;
  if (RequestLevelWindow == prefkey::groupWorldApocalypse)
    OpenSeason1_NormalLevels();
  else if (RequestLevelWindow == prefkey::groupHermesTrials)
    OpenSeason1_ChallengeLevels();
  else
    return;  // not a window of ours: it stays in the store
  storeString(prefs, prefkey::RequestLevelWindow, "");
}

void MainMenu::OpenMainButtons() {
  showObject(canvas_mainButtons);
  showObject(Logo3D);
}

// Takes the object from the binding, so one operation can serve many controls; a null object is
// ignored.
void MainMenu::_OpenObject(Object* openObject) {
  if (openObject) openObject->setActive(true);
}

void MainMenu::_CloseObject(Object* closeObject) {
  if (closeObject) closeObject->setActive(false);
}

// Hides only the logo and the main buttons. Other open panels stay as they are, which is enough at
// start because CloseAllPanels has already run.
void MainMenu::OpenSeason1_NormalLevels() {
  hideObject(Logo3D);
  hideObject(canvas_mainButtons);
  showObject(Season1_NormalLevels);
}

void MainMenu::OpenSeason1_ChallengeLevels() {
  hideObject(Logo3D);
  hideObject(canvas_mainButtons);
  showObject(Season1_ChallengeLevels);
}

// The string must match the name given to routine() in reflect, as must the one in
// StopOpenScrollAuthors.
void MainMenu::StartOpenScrollAuthors() { startRoutine("OpenScrollAuthors"); }

// Ends the waiting only: credit groups already shown stay visible, and those still to come are not
// shown.
void MainMenu::StopOpenScrollAuthors() { stopRoutine("OpenScrollAuthors"); }

// Suspends at each wait instead of blocking the frame, so the four groups appear about 0, 1, 2 and
// 3 seconds after the start.
Routine MainMenu::OpenScrollAuthors() {
  showObject(authorsGroup1);
  co_await WaitSeconds{kCreditsGroupDelay};
  showObject(authorsGroup2);
  co_await WaitSeconds{kCreditsGroupDelay};
  showObject(authorsGroup3);
  co_await WaitSeconds{kCreditsGroupDelay};
  showObject(authorsGroup4);
}

void MainMenu::CloseGameNow() { engine().app().requestQuit(); }

// Shared by the three page operations, so they all open addresses and log in the same way.
void MainMenu::openPage(const std::string& url) { engine().app().openUrl(url, log()); }

void MainMenu::OpenUrl_vk() { openPage(vkPageUrl); }
void MainMenu::OpenUrl_insta() { openPage(instagramPageUrl); }
void MainMenu::OpenUrl_youtube() { openPage(youtubePageUrl); }

// The page addresses are registered as fields, while RequestLevelWindow is registered as state
// because CheckRequest_LevelsWindow overwrites it at start.
void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
  using C = MainMenu;
  t.field("canvas_mainButtons", &C::canvas_mainButtons)
      .field("canvas_exitGame", &C::canvas_exitGame)
      .field("canvas_authors", &C::canvas_authors)
      .field("authorsGroup1", &C::authorsGroup1)
      .field("authorsGroup2", &C::authorsGroup2)
      .field("authorsGroup3", &C::authorsGroup3)
      .field("authorsGroup4", &C::authorsGroup4)
      .field("SettingsMenuCanvas", &C::SettingsMenuCanvas)
      .field("SettingsGraphycsCanvas", &C::SettingsGraphycsCanvas)
      .field("SettingsSoundsCanvas", &C::SettingsSoundsCanvas)
      .field("SettingsControlsCanvas", &C::SettingsControlsCanvas)
      .field("Logo3D", &C::Logo3D)
      .field("SettingsLanguageCanvasBackgr", &C::SettingsLanguageCanvasBackgr)
      .field("SettingsLanguageCanvas", &C::SettingsLanguageCanvas)
      .field("SettingsPrivacyPolicy", &C::SettingsPrivacyPolicy)
      .field("SeasonsMenuCanvas", &C::SeasonsMenuCanvas)
      .field("Season1_ChooseMode", &C::Season1_ChooseMode)
      .field("Season1_NormalLevels", &C::Season1_NormalLevels)
      .field("Season1_ChallengeLevels", &C::Season1_ChallengeLevels)
      .state("RequestLevelWindow", &C::RequestLevelWindow)
      .field("vkPageUrl", &C::vkPageUrl)
      .field("instagramPageUrl", &C::instagramPageUrl)
      .field("youtubePageUrl", &C::youtubePageUrl)
      .op("OpenMainButtons", &C::OpenMainButtons)
      .op("_OpenObject", &C::_OpenObject)
      .op("_CloseObject", &C::_CloseObject)
      .op("OpenSeason1_NormalLevels", &C::OpenSeason1_NormalLevels)
      .op("OpenSeason1_ChallengeLevels", &C::OpenSeason1_ChallengeLevels)
      .op("StartOpenScrollAuthors", &C::StartOpenScrollAuthors)
      .op("StopOpenScrollAuthors", &C::StopOpenScrollAuthors)
      .op("CloseGameNow", &C::CloseGameNow)
      .op("OpenUrl_vk", &C::OpenUrl_vk)
      .op("OpenUrl_insta", &C::OpenUrl_insta)
      .op("OpenUrl_youtube", &C::OpenUrl_youtube)
      .routine("OpenScrollAuthors", &C::OpenScrollAuthors);
}

}  // namespace vl
