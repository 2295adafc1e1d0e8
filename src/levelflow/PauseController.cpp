/*
 * Switches a level between playing and paused, and moves between the pause screen and the settings
 * panels. Pausing and resuming change the same things in opposite directions: the flag, the
 * in-play interface, the music pitch, the listener and the time scale. Panel changes mostly go
 * through CloseAllPanels followed by showing the one wanted, so that order matters. Start puts the
 * time and sound settings into the playing state, whatever an earlier scene left behind.
 */
#include "levelflow/PauseController.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/SceneTransition.hpp"
#include "levelflow/Shown.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {

namespace {

// Seconds of game time per fixed step at normal speed, which makes 50 steps a second.
constexpr float kFixedStepAtScale1 = 0.02f;

// The music source is optional: without one the pitch change is skipped and the rest of the pause
// still happens.
void setPitch(const Ref<AudioSource>& source, float pitch) {
  if (AudioSource* s = source.get()) s->pitch = pitch;
}

}  // namespace

void PauseController::start() {
  Time& t = time();
  t.setTimeScale(1.f);
  // Reads the scale back, so it must follow the line that sets it: 1 × 0.02 gives a step of 0.02
  // s.
  t.setFixedDeltaTime(t.timeScale() * kFixedStepAtScale1);
  isPaused = false;
  // The listener pause outlives scenes; a level always begins with its sound running.
  AudioListener::paused = false;
  // Panels left visible in the scene file are hidden, so play starts with no menu up.
  CloseAllPanels();
}

void PauseController::onDestroy() {
  // Leaving a paused level (through the pause menu) must not keep the next
  // scene silent.
  if (isPaused) AudioListener::paused = false;
}

// Covers the pause screen as well as the settings panels and the language backdrop. The joystick
// and the gameplay canvas are not included; pausing and resuming handle those themselves.
void PauseController::CloseAllPanels() {
  for (const Ref<Object>* panel : {&PauseCanvas, &SettingsMenuCanvas, &SettingsGraphycsCanvas, &SettingsSoundsCanvas,
                                   &SettingsControlsCanvas, &SettingsLanguageCanvas, &SettingsLanguageCanvasBackgr})
    hideObject(*panel);
}

// The flag alone decides the direction, so both branches must keep it up to date.
void PauseController::onPauseButtonClick() {
  if (isPaused)
    ResumeLevel();
  else
    PauseLevel();
}

void PauseController::PauseLevel() {
  isPaused = true;
  hideObject(Joystick);
  hideObject(GameplayCanvas);
  setPitch(MusicSinX, 0.8f);
  AudioListener::paused = true;
  // Must come before the pause screen is shown, because that screen is among the panels it hides.
  CloseAllPanels();
  showObject(PauseCanvas);
  // A scale of 0 also holds waits that run in scaled game time, such as those of the timed
  // notices, until the level resumes.
  time().setTimeScale(0.f);
}

void PauseController::ResumeLevel() {
  isPaused = false;
  showObject(Joystick);
  showObject(GameplayCanvas);
  setPitch(MusicSinX, 1.f);
  AudioListener::paused = false;
  // Writes 1 outright instead of restoring the scale from before the pause, so a slowed level
  // resumes at normal speed from here.
  time().setTimeScale(1.f);
  CloseAllPanels();
}

void PauseController::onSettingsMenuOpenButtonClick() {
  // Hides the pause screen too, so the settings menu replaces it instead of covering it.
  CloseAllPanels();
  showObject(SettingsMenuCanvas);
}

void PauseController::onSettingsMenuCloseButtonClick() { hideObject(SettingsMenuCanvas); }

void PauseController::onSettingsGraphycsOpenButtonClick() {
  CloseAllPanels();
  showObject(SettingsGraphycsCanvas);
}

// Closing a settings panel goes one level up, to the settings menu, not to the pause screen. The
// sound, controls and language panels follow the same pattern.
void PauseController::onSettingsGraphycsCloseButtonClick() {
  showObject(SettingsMenuCanvas);
  hideObject(SettingsGraphycsCanvas);
}

void PauseController::onSettingsSoundsOpenButtonClick() {
  CloseAllPanels();
  showObject(SettingsSoundsCanvas);
}

void PauseController::onSettingsSoundsCloseButtonClick() {
  showObject(SettingsMenuCanvas);
  hideObject(SettingsSoundsCanvas);
}

void PauseController::onSettingsControlsOpenButtonClick() {
  CloseAllPanels();
  showObject(SettingsControlsCanvas);
}

void PauseController::onSettingsControlsCloseButtonClick() {
  showObject(SettingsMenuCanvas);
  hideObject(SettingsControlsCanvas);
}

void PauseController::onSettingsLanguageOpenButtonClick() {
  CloseAllPanels();
  showObject(SettingsLanguageCanvas);
  // The language panel has a separate backdrop object, so the two are shown and hidden together.
  showObject(SettingsLanguageCanvasBackgr);
}

void PauseController::onSettingsLanguageCloseButtonClick() {
  showObject(SettingsMenuCanvas);
  hideObject(SettingsLanguageCanvas);
  hideObject(SettingsLanguageCanvasBackgr);
}

// Changes nothing in the current level. The request is saved at once, so it is already stored when
// the main menu starts and looks for it.
void PauseController::SetRequest_LevelsWindow(const std::string& RequestLevelWindow) {
  storeString(engine().prefs(), prefkey::RequestLevelWindow, RequestLevelWindow);
}

// A restart is instant (R, the gamepad's Back and this button): the level
// loads anew between two frames, without the transition's loading screen.
void PauseController::RestartLevel() { engine().scenes().loadScene(scene().name()); }

void PauseController::QuitToMenu() {
  // The transition class chooses the menu scene; this component only asks for the switch and
  // passes itself along.
  SceneTransition::SwitchToScene(SceneTransition::menuScene(engine().scenes()), *this);
}

void PauseController::QuitGame() { engine().app().requestQuit(); }

void PauseController::reflect(TypeBuilder<PauseController>& t) {
  using C = PauseController;
  t.field("MusicSinX", &C::MusicSinX)
      .field("Joystick", &C::Joystick)
      .field("GameplayCanvas", &C::GameplayCanvas)
      .field("PauseCanvas", &C::PauseCanvas)
      .field("SettingsMenuCanvas", &C::SettingsMenuCanvas)
      .field("SettingsGraphycsCanvas", &C::SettingsGraphycsCanvas)
      .field("SettingsSoundsCanvas", &C::SettingsSoundsCanvas)
      .field("SettingsControlsCanvas", &C::SettingsControlsCanvas)
      .field("SettingsLanguageCanvasBackgr", &C::SettingsLanguageCanvasBackgr)
      .field("SettingsLanguageCanvas", &C::SettingsLanguageCanvas)
      .field("isPaused", &C::isPaused)
      .op("onPauseButtonClick", &C::onPauseButtonClick)
      .op("PauseLevel", &C::PauseLevel)
      .op("ResumeLevel", &C::ResumeLevel)
      .op("onSettingsMenuOpenButtonClick", &C::onSettingsMenuOpenButtonClick)
      .op("onSettingsMenuCloseButtonClick", &C::onSettingsMenuCloseButtonClick)
      .op("onSettingsGraphycsOpenButtonClick", &C::onSettingsGraphycsOpenButtonClick)
      .op("onSettingsGraphycsCloseButtonClick", &C::onSettingsGraphycsCloseButtonClick)
      .op("onSettingsSoundsOpenButtonClick", &C::onSettingsSoundsOpenButtonClick)
      .op("onSettingsSoundsCloseButtonClick", &C::onSettingsSoundsCloseButtonClick)
      .op("onSettingsControlsOpenButtonClick", &C::onSettingsControlsOpenButtonClick)
      .op("onSettingsControlsCloseButtonClick", &C::onSettingsControlsCloseButtonClick)
      .op("onSettingsLanguageOpenButtonClick", &C::onSettingsLanguageOpenButtonClick)
      .op("onSettingsLanguageCloseButtonClick", &C::onSettingsLanguageCloseButtonClick)
      .op("SetRequest_LevelsWindow", &C::SetRequest_LevelsWindow)
      .op("RestartLevel", &C::RestartLevel)
      .op("QuitToMenu", &C::QuitToMenu)
      .op("QuitGame", &C::QuitGame);
}

}  // namespace vl
