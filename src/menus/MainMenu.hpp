#pragma once
// The main menu: a stack of panels driven by the menu's controls. When the
// scene starts it undoes whatever a level left behind (time scale 1, a 0.02 s
// physics step), hides every panel, shows the main buttons with the 3D logo and
// honours the level-window request a level's pause menu left in the store:
//
//   "RequestLevelWindow"        opens                     and then
//   ""                          nothing (main buttons)
//   "season1_WorldApocalypse"   the normal-level window   the key is emptied and saved
//   "season1_HermesTrials"      the challenge-level window the key is emptied and saved
//   anything else               nothing (main buttons)    the key keeps its value
//
// The credits show their four groups one second of game time apart; they
// stay shown until a control hides them or the scene starts again. Stopping
// the credits stops every instance of the routine that runs. Panels without
// an operation of their own open and close through _OpenObject and
// _CloseObject, the target given by the control's binding.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class MainMenu : public Component {
 public:
  /// The main buttons; scene.
  Ref<Object> canvas_mainButtons;
  /// The exit panel; scene.
  Ref<Object> canvas_exitGame;
  /// The credits panel and its four groups, shown one after another; scene.
  Ref<Object> canvas_authors;
  Ref<Object> authorsGroup1;
  Ref<Object> authorsGroup2;
  Ref<Object> authorsGroup3;
  Ref<Object> authorsGroup4;
  /// The settings menu and its graphics, sound and look-sensitivity panels; scene.
  Ref<Object> SettingsMenuCanvas;
  Ref<Object> SettingsGraphycsCanvas;
  Ref<Object> SettingsSoundsCanvas;
  Ref<Object> SettingsControlsCanvas;
  /// The three-dimensional logo shown with the main buttons; scene.
  Ref<Object> Logo3D;
  /// The language panel's backdrop and the panel with the carousel; scene.
  Ref<Object> SettingsLanguageCanvasBackgr;
  Ref<Object> SettingsLanguageCanvas;
  /// The privacy and advert-consent panel; scene.
  Ref<Object> SettingsPrivacyPolicy;
  /// The seasons menu; scene.
  Ref<Object> SeasonsMenuCanvas;
  /// Season 1: the choice between normal and challenge levels, and the two level windows; scene.
  Ref<Object> Season1_ChooseMode;
  Ref<Object> Season1_NormalLevels;
  Ref<Object> Season1_ChallengeLevels;
  /// The game's pages on VK, Instagram and YouTube, opened in the player's
  /// browser: settings for the publisher, http or https addresses (anything
  /// else opens nothing and logs why). The defaults are placeholders.
  std::string vkPageUrl = "https://vaultline.example/social/vk";
  std::string instagramPageUrl = "https://vaultline.example/social/instagram";
  std::string youtubePageUrl = "https://vaultline.example/social/youtube";

  void start() override;

  void OpenMainButtons();
  void _OpenObject(Object* openObject);
  void _CloseObject(Object* closeObject);
  void OpenSeason1_NormalLevels();
  void OpenSeason1_ChallengeLevels();
  /// Starts the credits routine (a second start runs alongside the first).
  void StartOpenScrollAuthors();
  /// Stops every running instance of the credits routine, at whatever wait it stands.
  void StopOpenScrollAuthors();
  /// Quits the game (a headless run ends with its dump).
  void CloseGameNow();
  void OpenUrl_vk();
  void OpenUrl_insta();
  void OpenUrl_youtube();

  static void reflect(TypeBuilder<MainMenu>& t);

 private:
  void CloseAllPanels();
  void CheckRequest_LevelsWindow();
  Routine OpenScrollAuthors();
  void openPage(const std::string& url);

  /// The level-window request read when the menu started; "" until then.
  std::string RequestLevelWindow;
};

}  // namespace vl
