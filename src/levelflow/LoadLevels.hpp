#pragma once
// The level windows' marks and locks. When created (and after a delete-all)
// it reads the eleven progress keys: each level shows its finished (_Passed)
// or not-finished (_NotPassed) mark, the first N normal levels are open with N
// from the number finished, and the two challenge levels are always open.
//
//   normal levels finished  0  1  2  3  4  5  6  7  8  9  other
//   open normal levels      1  3  4  5  6  7  8  8  9  9  0
//
// The count decides, not which levels: the open ones are always the first N
// in season order. A key counts as finished only when it reads exactly 1.

#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

class LoadLevels : public Component {
 public:
  /// Per level, in season order: the finished mark, the not-finished mark and
  /// the lock overlay (shown while the level may not be played); scene.
  Ref<Object> TrainingBegin_Passed;
  Ref<Object> TrainingBegin_NotPassed;
  Ref<Object> TrainingBegin_CLOSED;
  Ref<Object> LavaTown_Passed;
  Ref<Object> LavaTown_NotPassed;
  Ref<Object> LavaTown_CLOSED;
  Ref<Object> Ruins_Passed;
  Ref<Object> Ruins_NotPassed;
  Ref<Object> Ruins_CLOSED;
  Ref<Object> FantasyDino_Passed;
  Ref<Object> FantasyDino_NotPassed;
  Ref<Object> FantasyDino_CLOSED;
  Ref<Object> NightTown_Passed;
  Ref<Object> NightTown_NotPassed;
  Ref<Object> NightTown_CLOSED;
  Ref<Object> SawChill_Passed;
  Ref<Object> SawChill_NotPassed;
  Ref<Object> SawChill_CLOSED;
  Ref<Object> LavaTownTwo_Passed;
  Ref<Object> LavaTownTwo_NotPassed;
  Ref<Object> LavaTownTwo_CLOSED;
  Ref<Object> DinoTerror_Passed;
  Ref<Object> DinoTerror_NotPassed;
  Ref<Object> DinoTerror_CLOSED;
  Ref<Object> FinalFantasy_Passed;
  Ref<Object> FinalFantasy_NotPassed;
  Ref<Object> FinalFantasy_CLOSED;
  Ref<Object> GetOut_Passed;
  Ref<Object> GetOut_NotPassed;
  Ref<Object> GetOut_CLOSED;
  Ref<Object> TrashRock_Passed;
  Ref<Object> TrashRock_NotPassed;
  Ref<Object> TrashRock_CLOSED;

  /// Shows all nine normal levels open; stores nothing (the next computation shows the stored state again).
  void OpenAllLevels();
  /// Clears the whole preference store, saves, and recomputes the marks at once.
  void DeleteAllPreferences();

  /// The number of open normal levels for a number finished (0 for a count outside 0…9).
  static int openNormalLevels(int finished);

  void awake() override;

  static void reflect(TypeBuilder<LoadLevels>& t);

 private:
  void checkCompletedLevels();
  void SetActive_obj(const Ref<Object>& obj1, bool state1, const Ref<Object>& obj2, bool state2);
  void RefreshLvl_season1_WorldApocalypse();
  void RefreshLvl_season1_HermesTrials();
  void CloseOpenLevelsList(const std::vector<Ref<Object>>& LevelPack, int openNumber);

  std::vector<Ref<Object>> dostup_season1_WorldApocalypse;
  int points_season1_WorldApocalypse = 0;
};

}  // namespace vl
