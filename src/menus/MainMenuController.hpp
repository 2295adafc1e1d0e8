#pragma once
// A simpler menu: the main-menu canvas, the seasons canvas and the season 1
// canvas, one shown at a time, and four level-info panels of season 1 that
// take the level list's place while one is read. When the scene starts it
// marks the first launch as done ("isFirstLaunch" = 1, saved, when it is not
// 1 already), so the first scene goes straight to the intro from then on.
//
// Opening an info panel hides the list and the other three panels and shows
// the holder with the chosen one; open_season1 goes back (it hides the
// holder and shows the list). The holder is left as the scene has it when
// the scene starts.

#include "platform/core/Registry.hpp"

namespace vl {

class MainMenuController : public Component {
 public:
  /// The main-menu canvas; scene.
  Ref<Object> CanvasMainMenu;
  /// The main-menu buttons panel; no operation uses it; scene.
  Ref<Object> PanelMainMenuButtons;
  /// The seasons canvas; scene.
  Ref<Object> CanvasSeasons;
  /// The season 1 canvas and its level list; scene.
  Ref<Object> CanvasSeason_1;
  Ref<Object> LevelsIn_Season1;
  /// The holder of the four level-info panels, and the panels; scene.
  Ref<Object> Info_levels_Season1;
  Ref<Object> info_s1e1;
  Ref<Object> info_s1e2;
  Ref<Object> info_s1e3;
  Ref<Object> info_s1e4;

  void start() override;

  void open_seasons();
  void open_MainMenuCanvas();
  void open_season1();
  void open_info_s1e1();
  void open_info_s1e2();
  void open_info_s1e3();
  void open_info_s1e4();

  static void reflect(TypeBuilder<MainMenuController>& t);

 private:
  void SetFirstLaunch();
  void close_All_panels();
  void close_all_info_season1();
  void openInfo(const Ref<Object>& panel);
};

}  // namespace vl
