// The assists page of the controls panel, in the main menu and in a level's
// pause menu: it opens with the stored choices, each switch is stored at
// once, the game speed steps 100 → 80 → 60 → 100 %, Defaults puts all back.

#include <gtest/gtest.h>

#include "MenuSceneRig.hpp"
#include "levelflow/PauseController.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/Toggle.hpp"
#include "replays/RunRecords.hpp"

namespace vl::test {
namespace {

TEST(AssistsPage, TheSwitchesShowAndStoreTheChoicesInBothMenus) {
  struct Place {
    const char* scene;
    const char* pauseMenu;          // the level's pause menu, paused first; none in the main menu
    std::vector<std::string> road;  // the clicks that open the controls panel
    std::string panel;
  };
  const Place places[] = {
      {"MainMenu",
       nullptr,
       {"/canvas_mainButtons/Settings", "/SettingsMenuCanvas/Controls"},
       "/ControlsSettings/SettingsControlsCanvas"},
      {"lvl001test1",
       "/PauseMenu",
       {"/PauseMenu/PauseCanvas/SettingsButton", "/PauseMenu/SettingsMenuCanvas/ControlsButton"},
       "/PauseMenu/ControlsSettings/SettingsControlsCanvas"},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.scene);
    MenuScenes m(place.scene);
    PrefStore& prefs = m.w.engine.prefs();
    prefs.setInt(prefkey::assistExtraAirJump, 1);
    prefs.setInt(prefkey::assistGameSpeed, 60);
    m.w.frames(1);
    if (place.pauseMenu) m.at(place.pauseMenu)->getComponent<PauseController>()->PauseLevel();
    for (const std::string& c : place.road) m.click(c);
    const std::string page = place.panel + "/AssistsSettings/Page";
    EXPECT_FALSE(m.shown(page));
    m.click(place.panel + "/AssistsButton");
    ASSERT_TRUE(m.shown(page));
    auto toggle = [&](const char* name) { return m.at(page + "/" + name)->getComponent<Toggle>(); };
    EXPECT_EQ(m.text(page + "/GameSpeed/Label"), "60 %");
    EXPECT_FALSE(toggle("InvincibleToggle")->isOn());
    EXPECT_TRUE(toggle("ExtraAirJumpToggle")->isOn());
    EXPECT_TRUE(toggle("GhostToggle")->isOn());

    toggle("InvincibleToggle")->setIsOn(true);
    toggle("GhostToggle")->setIsOn(false);
    EXPECT_EQ(prefs.getInt(prefkey::assistInvincible), 1);
    EXPECT_EQ(prefs.getInt(prefkey::ghostShown), 2);
    for (const char* speed : {"100 %", "80 %", "60 %"}) {
      m.click(page + "/GameSpeed");
      EXPECT_EQ(m.text(page + "/GameSpeed/Label"), speed);
    }
    EXPECT_EQ(prefs.getInt(prefkey::assistGameSpeed), 60);

    m.click(page + "/DefaultsButton");
    EXPECT_EQ(m.text(page + "/GameSpeed/Label"), "100 %");
    EXPECT_FALSE(toggle("InvincibleToggle")->isOn());
    EXPECT_FALSE(toggle("ExtraAirJumpToggle")->isOn());
    EXPECT_TRUE(toggle("GhostToggle")->isOn());
    EXPECT_FALSE(assistsFromPrefs(prefs).any());
    m.click(page + "/BackButton");
    EXPECT_FALSE(m.shown(page));
    EXPECT_TRUE(m.shown(place.panel));
    EXPECT_TRUE(m.errors().empty()) << m.errors().front();
  }
}

}  // namespace
}  // namespace vl::test
