#pragma once
// The statistics of one level in its challenge mode. At the scene's start the
// counters reset and the in-play panel of the chosen mode shows ("time" also
// when no mode or an unknown one was chosen): the death counter, the
// stopwatch (scaled game time, mm:ss:hundredths) or the collected objects.
// When the level-complete screen shows, LevelEnd_CheckResults stops the
// stopwatch and rates the result on the mode's results panel against the
// level's targets (levelData):
//
//   die      d == hard: hard, normal, easy;  d <= normal: normal, easy;  d <= easy: easy
//   time     t <= hard: hard, normal, easy;  t <= normal: normal, easy;  t <= easy: easy
//   collect  c >= hard: hard, normal, easy;  c >= normal: normal, easy;  c >= easy: easy
//
// Each target shows exactly one of its two marks: open (achieved) or close (missed).

#include <optional>
#include <string>

#include "levelflow/LevelData_gameMode.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class UiText;

class GameMode_statistics : public Component {
 public:
  /// Deaths counted in this level.
  int counter_PlayerDie = 0;
  /// Shows counter_PlayerDie; scene.
  Ref<UiText> text_counterDie;
  /// Reset to 0 at the start and shown once; the stopwatch itself runs in a private timer.
  float counter_Time = 0;
  /// Shows the stopwatch as mm:ss:hundredths; scene.
  Ref<UiText> text_counterTime;
  /// Objects collected in this level.
  float counter_CollectObject = 0;
  /// Shows counter_CollectObject; scene.
  Ref<UiText> text_counterCollectObject;
  /// In-play panels of the three modes, all hidden in the scene; scene.
  Ref<Object> panelMode_die;
  Ref<Object> panelMode_time;
  Ref<Object> panelMode_collect;
  /// "die" results panel (part of the level-complete screen): the death count,
  /// the panel, the three targets and the open/close mark of each; scene.
  Ref<UiText> endDie_counterDie;
  Ref<Object> panelEnd_die;
  Ref<UiText> panelEndDie_targetHard;
  Ref<UiText> panelEndDie_targetNormal;
  Ref<UiText> panelEndDie_targetEasy;
  Ref<Object> endDie_Hard_open;
  Ref<Object> endDie_Hard_close;
  Ref<Object> endDie_Normal_open;
  Ref<Object> endDie_Normal_close;
  Ref<Object> endDie_Easy_open;
  Ref<Object> endDie_Easy_close;
  /// This level's targets (a "leveldata" asset, e.g. "leveldata/lvl001test1.json"); scene, required.
  Asset<LevelData_gameMode> levelData;
  /// "time" results panel: the finish time, the panel, the targets' texts and the marks; scene.
  Ref<UiText> endTime_counterTime;
  Ref<Object> panelEnd_time;
  Ref<UiText> panelEndTime_targetHard;
  Ref<UiText> panelEndTime_targetNormal;
  Ref<UiText> panelEndTime_targetEasy;
  Ref<Object> endTime_Hard_open;
  Ref<Object> endTime_Hard_close;
  Ref<Object> endTime_Normal_open;
  Ref<Object> endTime_Normal_close;
  Ref<Object> endTime_Easy_open;
  Ref<Object> endTime_Easy_close;
  /// "collect" results panel: the count, the panel, the targets and the marks; scene.
  Ref<UiText> endCollect_counterCollectObject;
  Ref<Object> panelEnd_collect;
  Ref<UiText> panelEndCollect_targetHard;
  Ref<UiText> panelEndCollect_targetNormal;
  Ref<UiText> panelEndCollect_targetEasy;
  Ref<Object> endCollect_Hard_open;
  Ref<Object> endCollect_Hard_close;
  Ref<Object> endCollect_Normal_open;
  Ref<Object> endCollect_Normal_close;
  Ref<Object> endCollect_Easy_open;
  Ref<Object> endCollect_Easy_close;

  /// Counts one death of the player and shows the new count.
  void SetCounterDead();
  /// Counts one collected object and shows the new count.
  void SetCounterCollectObject();
  /// Stops the stopwatch and rates the level's result on its mode's results panel.
  void LevelEnd_CheckResults();

  /// The stopwatch text for a time: minutes, seconds and hundredths, two
  /// digits each ("01:15:45"); hours are not shown.
  static std::string stopwatchText(float seconds);
  /// The stopwatch's time in the "time" mode (stopped at the finish); nothing
  /// in the other modes, where it does not run.
  std::optional<float> stopwatchSeconds() const {
    return CurrentGameMode == "time" ? std::optional<float>(timer) : std::nullopt;
  }

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<GameMode_statistics>& t);

 private:
  void ResetLevelStatistic();
  void Check_GameMode();
  void StopWatchCalcul();
  void CheckResults_ModeDie();
  void checkResultsModeTime();
  void checkResultsModeCollect();
  const LevelData_gameMode* targets();

  std::string CurrentGameMode;
  bool isTimeWatch = false;
  float timer = 0;
  float miliseconds = 0;
  float seconds = 0;
  float minutes = 0;
  float hours = 0;
  bool reportedNoData_ = false;
};

}  // namespace vl
