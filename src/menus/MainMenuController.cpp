/*
 * Shows one menu view at a time by hiding the shared panels and then showing what the chosen view
 * needs. The open_ operations for whole canvases go through close_All_panels, while the four info
 * operations go through openInfo, which works inside the season 1 canvas and leaves the canvases
 * alone. Nothing records the current view; it exists only in which objects are shown.
 */
#include "menus/MainMenuController.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void MainMenuController::start() {
  SetFirstLaunch();
  showObject(CanvasMainMenu);
  hideObject(CanvasSeasons);
  hideObject(CanvasSeason_1);
}

void MainMenuController::SetFirstLaunch() {
  PrefStore& prefs = engine().prefs();
  // Once the stored value is 1, later starts leave the store untouched.
  if (prefs.getInt(prefkey::isFirstLaunch) != 1) storeInt(prefs, prefkey::isFirstLaunch, 1);
}

// LevelsIn_Season1 and the single info panels are not hidden here, so open_season1 must show the
// list again itself after openInfo has hidden it.
void MainMenuController::close_All_panels() {
  hideObject(CanvasMainMenu);
  hideObject(CanvasSeasons);
  hideObject(CanvasSeason_1);
  hideObject(Info_levels_Season1);
}

void MainMenuController::close_all_info_season1() {
  hideObject(info_s1e1);
  hideObject(info_s1e2);
  hideObject(info_s1e3);
  hideObject(info_s1e4);
}

void MainMenuController::open_seasons() {
  close_All_panels();
  showObject(CanvasSeasons);
}

void MainMenuController::open_MainMenuCanvas() {
  close_All_panels();
  showObject(CanvasMainMenu);
}

void MainMenuController::open_season1() {
  close_All_panels();
  showObject(CanvasSeason_1);
  showObject(LevelsIn_Season1);
}

void MainMenuController::openInfo(const Ref<Object>& panel) {
  // The chosen panel is one of the four hidden here, so this has to run before it is shown;
  // otherwise the call would end with the panel hidden.
  close_all_info_season1();
  hideObject(LevelsIn_Season1);
  showObject(Info_levels_Season1);
  showObject(panel);
}

void MainMenuController::open_info_s1e1() { openInfo(info_s1e1); }
void MainMenuController::open_info_s1e2() { openInfo(info_s1e2); }
void MainMenuController::open_info_s1e3() { openInfo(info_s1e3); }
void MainMenuController::open_info_s1e4() { openInfo(info_s1e4); }

void MainMenuController::reflect(TypeBuilder<MainMenuController>& t) {
  using C = MainMenuController;
  t.field("CanvasMainMenu", &C::CanvasMainMenu)
      .field("PanelMainMenuButtons", &C::PanelMainMenuButtons)
      .field("CanvasSeasons", &C::CanvasSeasons)
      .field("CanvasSeason_1", &C::CanvasSeason_1)
      .field("LevelsIn_Season1", &C::LevelsIn_Season1)
      .field("Info_levels_Season1", &C::Info_levels_Season1)
      .field("info_s1e1", &C::info_s1e1)
      .field("info_s1e2", &C::info_s1e2)
      .field("info_s1e3", &C::info_s1e3)
      .field("info_s1e4", &C::info_s1e4)
      .op("open_seasons", &C::open_seasons)
      .op("open_MainMenuCanvas", &C::open_MainMenuCanvas)
      .op("open_season1", &C::open_season1)
      .op("open_info_s1e1", &C::open_info_s1e1)
      .op("open_info_s1e2", &C::open_info_s1e2)
      .op("open_info_s1e3", &C::open_info_s1e3)
      .op("open_info_s1e4", &C::open_info_s1e4);
}

}  // namespace vl
