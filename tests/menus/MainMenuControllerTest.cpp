// The seasons menu: the first-launch mark, one canvas at a time, and the
// level-info panels that take the level list's place.

#include <gtest/gtest.h>

#include "PanelRig.hpp"
#include "levelflow/PrefKeys.hpp"
#include "menus/MainMenuController.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

using Rig = PanelRig<MainMenuController>;

// The four stored values cover an absent key, a mark already at 1 and two other numbers. Each must
// end as exactly 1, so the start has to write the mark whatever it finds.
TEST(MainMenuControllerTest, StartMarksTheFirstLaunchDoneAndShowsTheMainCanvas) {
  for (int stored : {0, 1, 5, -1}) {
    SCOPED_TRACE(stored);
    Rig r([&](Rig& rig) {
      // 0 stands for a fresh store: nothing is written, so the key is absent rather than zero.
      if (stored) rig.w.engine.prefs().setInt(prefkey::isFirstLaunch, stored);
    });
    r.w.frames(1);
    EXPECT_EQ(r.w.engine.prefs().getInt(prefkey::isFirstLaunch), 1);
    // Only the three canvases are touched; the holder and the rest stay as the scene has them.
    EXPECT_EQ(r.shown(),
              "CanvasMainMenu PanelMainMenuButtons LevelsIn_Season1 Info_levels_Season1 info_s1e1 info_s1e2 "
              "info_s1e3 info_s1e4");
  }
}

TEST(MainMenuControllerTest, OneCanvasAtATimeAndTheHolderHidden) {
  Rig r;
  r.w.frames(1);
  r.menu->open_seasons();
  // The list gives each object's own flag, not whether its parents are shown: PanelMainMenuButtons
  // stays listed while CanvasMainMenu is hidden, and so do the four info panels inside the hidden
  // holder.
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeasons LevelsIn_Season1 info_s1e1 info_s1e2 info_s1e3 info_s1e4");
  r.menu->open_season1();
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 LevelsIn_Season1 info_s1e1 info_s1e2 info_s1e3 info_s1e4");
  r.menu->open_MainMenuCanvas();
  EXPECT_EQ(r.shown(), "CanvasMainMenu PanelMainMenuButtons LevelsIn_Season1 info_s1e1 info_s1e2 info_s1e3 info_s1e4");
}

TEST(MainMenuControllerTest, AnInfoPanelTakesTheListsPlaceUntilTheSeasonOpensAgain) {
  Rig r;
  r.w.frames(1);
  r.menu->open_season1();
  r.menu->open_info_s1e3();
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 Info_levels_Season1 info_s1e3");
  r.menu->open_season1();
  // Opening the season swaps the holder for the list but leaves info_s1e3's own flag on. The next
  // open_info call must therefore turn that flag off, or two panels would show together.
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 LevelsIn_Season1 info_s1e3") << "left as it was";
  r.menu->open_info_s1e1();
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 Info_levels_Season1 info_s1e1");
  r.menu->open_info_s1e2();
  r.menu->open_info_s1e2();
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 Info_levels_Season1 info_s1e2");
  r.menu->open_info_s1e4();
  EXPECT_EQ(r.shown(), "PanelMainMenuButtons CanvasSeason_1 Info_levels_Season1 info_s1e4");
}

}  // namespace
}  // namespace vl::test
