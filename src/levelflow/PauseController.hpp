#pragma once
// The pause state of a level: it freezes and restores game time, pauses the
// sound, swaps the in-play interface for the pause screen, and opens and
// closes the in-level settings panels. It also leaves the main menu's
// level-window request in the preferences.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;

class PauseController : public Component {
 public:
  /// The level music; its pitch drops to 0.8 while paused; set in the scene.
  Ref<AudioSource> MusicSinX;
  /// The on-screen movement joystick, hidden while paused; set in the scene.
  Ref<Object> Joystick;
  /// The in-play interface, hidden while paused; set in the scene.
  Ref<Object> GameplayCanvas;
  /// The pause screen; set in the scene.
  Ref<Object> PauseCanvas;
  /// The settings menu (the list of settings panels); set in the scene.
  Ref<Object> SettingsMenuCanvas;
  /// The graphics settings panel; set in the scene.
  Ref<Object> SettingsGraphycsCanvas;
  /// The sound settings panel; set in the scene.
  Ref<Object> SettingsSoundsCanvas;
  /// The look sensitivity panel; set in the scene.
  Ref<Object> SettingsControlsCanvas;
  /// The backdrop of the language panel; set in the scene.
  Ref<Object> SettingsLanguageCanvasBackgr;
  /// The language panel; set in the scene.
  Ref<Object> SettingsLanguageCanvas;
  /// The level is paused (read by the movement controller and the slow-motion zones); default false.
  bool isPaused = false;

  /// Resumes when paused, else pauses.
  void onPauseButtonClick();
  /// Stops game time and sound and shows the pause screen.
  void PauseLevel();
  /// Restores time scale 1 and sound, shows the in-play interface, closes every panel.
  void ResumeLevel();
  void onSettingsMenuOpenButtonClick();
  /// Hides the settings menu only.
  void onSettingsMenuCloseButtonClick();
  void onSettingsGraphycsOpenButtonClick();
  void onSettingsGraphycsCloseButtonClick();
  void onSettingsSoundsOpenButtonClick();
  void onSettingsSoundsCloseButtonClick();
  void onSettingsControlsOpenButtonClick();
  void onSettingsControlsCloseButtonClick();
  void onSettingsLanguageOpenButtonClick();
  void onSettingsLanguageCloseButtonClick();
  /// Stores the level window the main menu opens next ("season1_WorldApocalypse",
  /// "season1_HermesTrials") under "RequestLevelWindow", and saves.
  void SetRequest_LevelsWindow(const std::string& RequestLevelWindow);
  /// Starts the level again from its beginning, through the scene transition
  /// (its closing animation runs in real time, so a paused level restarts too).
  void RestartLevel();
  /// Leaves the level for the main menu through the scene transition
  /// ("MainMenu", or the first scene of the list while there is no menu).
  void QuitToMenu();
  /// Quits the game (the desktop's pause menu offers it).
  void QuitGame();

  void start() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<PauseController>& t);

 private:
  void CloseAllPanels();
};

}  // namespace vl
