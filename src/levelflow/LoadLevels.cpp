/*
 * Turns the stored progress into what the level windows show. On awake the nine normal lock
 * overlays are gathered into a list, then one pass over the season table sets each level's pair of
 * marks and counts the finished normal levels. That count picks how many overlays to hide from the
 * front of the list, while the challenge overlays are hidden without looking at it. The list must
 * be filled before the first pass, and the count must be complete before the locks are refreshed.
 */
#include "levelflow/LoadLevels.hpp"

#include <array>

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

int LoadLevels::openNormalLevels(int finished) {
  // The index is the number finished: two finished opens 4 levels, six and seven both open 8, and
  // eight opens all 9. The range test guards the lookup, and its fallback of 0 leaves every normal
  // level locked.
  static constexpr std::array<int, 10> kOpen{1, 3, 4, 5, 6, 7, 8, 8, 9, 9};
  return finished >= 0 && finished < int(kOpen.size()) ? kOpen[std::size_t(finished)] : 0;
}

void LoadLevels::awake() {
  // Filled before the check below, whose refresh walks this list; an empty list would leave the
  // overlays as the scene has them. Position decides what opens, so the order must stay the season
  // order.
  dostup_season1_WorldApocalypse = {TrainingBegin_CLOSED, LavaTown_CLOSED,   Ruins_CLOSED,
                                    FantasyDino_CLOSED,   NightTown_CLOSED,  SawChill_CLOSED,
                                    LavaTownTwo_CLOSED,   DinoTerror_CLOSED, FinalFantasy_CLOSED};
  checkCompletedLevels();
}

void LoadLevels::checkCompletedLevels() {
  // The marks of every level, in the order of the key table.
  const std::array<std::pair<const Ref<Object>*, const Ref<Object>*>, 11> marks{
      {{&TrainingBegin_Passed, &TrainingBegin_NotPassed},
       {&LavaTown_Passed, &LavaTown_NotPassed},
       {&Ruins_Passed, &Ruins_NotPassed},
       {&FantasyDino_Passed, &FantasyDino_NotPassed},
       {&NightTown_Passed, &NightTown_NotPassed},
       {&SawChill_Passed, &SawChill_NotPassed},
       {&LavaTownTwo_Passed, &LavaTownTwo_NotPassed},
       {&DinoTerror_Passed, &DinoTerror_NotPassed},
       {&FinalFantasy_Passed, &FinalFantasy_NotPassed},
       {&GetOut_Passed, &GetOut_NotPassed},
       {&TrashRock_Passed, &TrashRock_NotPassed}}};
  const PrefStore& prefs = engine().prefs();
  // Starts from zero because the method can run again. With five finished, a second pass adding to
  // the old count would reach 10, which is outside the table and would lock everything.
  points_season1_WorldApocalypse = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Marks and season levels are paired by index alone, so a level added or moved in one table
    // must be added or moved in the other.
    const SeasonLevel& level = prefkey::season1Levels[i];
    const bool finished = isLevelFinished(prefs, level.progressKey);
    // Challenge levels still get their marks but stay out of the count, which keeps it within 0 to
    // 9.
    if (finished && !level.challenge) points_season1_WorldApocalypse += 1;
    SetActive_obj(*marks[i].first, finished, *marks[i].second, !finished);
  }
  // Comes after the loop because it reads the finished count.
  RefreshLvl_season1_WorldApocalypse();
  RefreshLvl_season1_HermesTrials();
}

void LoadLevels::SetActive_obj(const Ref<Object>& obj1, bool state1, const Ref<Object>& obj2, bool state2) {
  setShown(obj1, state1);
  setShown(obj2, state2);
}

void LoadLevels::RefreshLvl_season1_WorldApocalypse() {
  CloseOpenLevelsList(dostup_season1_WorldApocalypse, openNormalLevels(points_season1_WorldApocalypse));
}

void LoadLevels::RefreshLvl_season1_HermesTrials() {
  // These two overlays are not in the normal list, so nothing else here touches them.
  hideObject(GetOut_CLOSED);
  hideObject(TrashRock_CLOSED);
}

void LoadLevels::CloseOpenLevelsList(const std::vector<Ref<Object>>& LevelPack, int openNumber) {
  int i = 1;
  // Positions count from 1, and an overlay is shown when its position exceeds openNumber. With 3,
  // the first three are hidden and the fourth onward shown; with 0, all are shown.
  for (const Ref<Object>& overlay : LevelPack) setShown(overlay, i++ > openNumber);
}

// Nine equals the length of the list, so no position exceeds it. The finished count is left alone.
void LoadLevels::OpenAllLevels() { CloseOpenLevelsList(dostup_season1_WorldApocalypse, 9); }

void LoadLevels::DeleteAllPreferences() {
  PrefStore& prefs = engine().prefs();
  prefs.deleteAll();
  prefs.save();
  // Runs after the clearing, so the marks and locks are rebuilt from the emptied store: no level
  // finished, and only the first normal level open.
  checkCompletedLevels();
}

void LoadLevels::reflect(TypeBuilder<LoadLevels>& t) {
  using C = LoadLevels;
  t.field("TrainingBegin_Passed", &C::TrainingBegin_Passed)
      .field("TrainingBegin_NotPassed", &C::TrainingBegin_NotPassed)
      .field("TrainingBegin_CLOSED", &C::TrainingBegin_CLOSED)
      .field("LavaTown_Passed", &C::LavaTown_Passed)
      .field("LavaTown_NotPassed", &C::LavaTown_NotPassed)
      .field("LavaTown_CLOSED", &C::LavaTown_CLOSED)
      .field("Ruins_Passed", &C::Ruins_Passed)
      .field("Ruins_NotPassed", &C::Ruins_NotPassed)
      .field("Ruins_CLOSED", &C::Ruins_CLOSED)
      .field("FantasyDino_Passed", &C::FantasyDino_Passed)
      .field("FantasyDino_NotPassed", &C::FantasyDino_NotPassed)
      .field("FantasyDino_CLOSED", &C::FantasyDino_CLOSED)
      .field("NightTown_Passed", &C::NightTown_Passed)
      .field("NightTown_NotPassed", &C::NightTown_NotPassed)
      .field("NightTown_CLOSED", &C::NightTown_CLOSED)
      .field("SawChill_Passed", &C::SawChill_Passed)
      .field("SawChill_NotPassed", &C::SawChill_NotPassed)
      .field("SawChill_CLOSED", &C::SawChill_CLOSED)
      .field("LavaTownTwo_Passed", &C::LavaTownTwo_Passed)
      .field("LavaTownTwo_NotPassed", &C::LavaTownTwo_NotPassed)
      .field("LavaTownTwo_CLOSED", &C::LavaTownTwo_CLOSED)
      .field("DinoTerror_Passed", &C::DinoTerror_Passed)
      .field("DinoTerror_NotPassed", &C::DinoTerror_NotPassed)
      .field("DinoTerror_CLOSED", &C::DinoTerror_CLOSED)
      .field("FinalFantasy_Passed", &C::FinalFantasy_Passed)
      .field("FinalFantasy_NotPassed", &C::FinalFantasy_NotPassed)
      .field("FinalFantasy_CLOSED", &C::FinalFantasy_CLOSED)
      .field("GetOut_Passed", &C::GetOut_Passed)
      .field("GetOut_NotPassed", &C::GetOut_NotPassed)
      .field("GetOut_CLOSED", &C::GetOut_CLOSED)
      .field("TrashRock_Passed", &C::TrashRock_Passed)
      .field("TrashRock_NotPassed", &C::TrashRock_NotPassed)
      .field("TrashRock_CLOSED", &C::TrashRock_CLOSED)
      .state("dostup_season1_WorldApocalypse", &C::dostup_season1_WorldApocalypse)
      .state("points_season1_WorldApocalypse", &C::points_season1_WorldApocalypse)
      .op("checkCompletedLevels", &C::checkCompletedLevels)
      .op("RefreshLvl_season1_WorldApocalypse", &C::RefreshLvl_season1_WorldApocalypse)
      .op("RefreshLvl_season1_HermesTrials", &C::RefreshLvl_season1_HermesTrials)
      .op("OpenAllLevels", &C::OpenAllLevels)
      .op("DeleteAllPreferences", &C::DeleteAllPreferences);
}

}  // namespace vl
