// The records in the main menu's level windows and the level guide's info
// panels: a level window's cell shows the mark of the mode chosen and
// follows a change of mode at once; an info panel shows every mark, in the
// player's language; a level without records says so.

#include <gtest/gtest.h>

#include "MenuSceneRig.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

const std::string kNormal = "/Season1_NormalLevels/Levels/";

void someRecords(PrefStore& prefs) {
  prefs.setFloat("record_LavaTown_time_bestTime", 83.25f);
  prefs.setInt("record_LavaTown_time_fewestDeaths", 1);
  prefs.setInt("record_LavaTown_time_mostPickups", 6);
  prefs.setInt("record_LavaTown_time_developer", 1);
  prefs.setInt("record_LavaTown_die_fewestDeaths", 2);
  // Another type than the key's: no record.
  prefs.setString("record_Ruins_time_bestTime", "fast");
}

TEST(LevelRecords, ALevelWindowShowsTheMarkOfTheModeChosen) {
  GameMode_modeStatic::gameMode = "";
  MenuScenes m("MainMenu");
  someRecords(m.w.engine.prefs());
  m.w.frames(1);
  m.click("/canvas_mainButtons/Play");
  m.click("/SeasonsMenuCanvas/Season1");
  m.click("/Season1_ChooseMode/Normal");
  EXPECT_EQ(m.text(kNormal + "LavaTown/Button/Records"), "best 01:23:25");
  EXPECT_EQ(m.text(kNormal + "Ruins/Button/Records"), "no record yet");
  EXPECT_EQ(m.text(kNormal + "TrainingBegin/Button/Records"), "no record yet");
  const std::pair<const char*, const char*> modes[] = {{"Mode_die", "2 deaths"}, {"Mode_collect", "no record yet"}};
  for (const auto& [mode, shown] : modes) {
    m.click("/Season1_NormalLevels/Modes/" + std::string(mode));
    EXPECT_EQ(m.text(kNormal + "LavaTown/Button/Records"), shown) << mode;
  }
  GameMode_modeStatic::gameMode = "";
}

TEST(LevelRecords, AnInfoPanelShowsEveryMarkInThePlayersLanguage) {
  GameMode_modeStatic::gameMode = "time";
  const std::pair<const char*, const char*> languages[] = {
      {"en", "best 01:23:25 \u00b7 1 death \u00b7 6 pickups \u00b7 developer"},
      {"de", "Bestzeit 01:23:25 \u00b7 1 Tod \u00b7 6 Funde \u00b7 Entwickler"}};
  for (const auto& [language, line] : languages) {
    MenuScenes m("SelectLevel");
    someRecords(m.w.engine.prefs());
    localization(*m.w.scene).setLanguage(language);
    m.w.frames(1);
    m.click("/CanvasMainMenu/PanelMainMenuButtons/Seasons");
    m.click("/CanvasSeasons/Season1");
    m.click("/CanvasSeason_1/LevelsIn_Season1/Level2");
    EXPECT_EQ(m.text("/CanvasSeason_1/Info_levels_Season1/info_s1e2/Records"), line) << language;
  }
  GameMode_modeStatic::gameMode = "";
}

}  // namespace
}  // namespace vl::test
