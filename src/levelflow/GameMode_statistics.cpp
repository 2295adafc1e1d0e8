/*
 * Counts deaths, time and collected objects for one level and rates the result against three
 * targets. start() clears the counters, then reads the static mode, which fixes CurrentGameMode,
 * opens that mode's panels and, for time, starts the stopwatch. During play update() advances the
 * timer, while deaths and pickups come in through the two SetCounter methods.
 * LevelEnd_CheckResults() stops the clock, branches on CurrentGameMode and turns the result into a
 * number from 0 to 3, which showMarks() spreads over the open and close marks.
 */
#include "levelflow/GameMode_statistics.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/Shown.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

namespace {

// An unset label is skipped in silence, so callers need not check which texts the scene has.
void setText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->text = text;
}

// The shortest decimal that reads back as the same float: 1, 2.5, 0.02.
std::string shortest(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range up to end. The
  // buffer holds the shortest form of any float, which leaves to_string as a mere fallback.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Whole numbers kept as floats: split() cuts off the fractions, so the cast in twoDigits() loses
// nothing. miliseconds holds hundredths, 0 to 99.
struct StopwatchParts {
  float miliseconds, seconds, minutes, hours;
};

// For 4521.5 s: 452150 hundredths leave 50, the seconds are 21, the minutes are 75 wrapped to 15,
// and the hours are 1.
StopwatchParts split(float timer) {
  return {std::trunc(std::fmod(std::trunc(timer * 100.f), 100.f)), std::trunc(std::fmod(timer, 60.f)),
          std::trunc(std::fmod(timer / 60.f, 60.f)), std::trunc(timer / 3600.f)};
}

std::string twoDigits(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", int(v));
  return buf;
}

// How many of the three targets a result reaches: 3 hard (and the others),
// 2 normal and easy, 1 easy, 0 none.
void showMarks(int reached, const Ref<Object>& hardOpen, const Ref<Object>& hardClose, const Ref<Object>& normalOpen,
               const Ref<Object>& normalClose, const Ref<Object>& easyOpen, const Ref<Object>& easyClose) {
  // Both arrays must keep the order hard, normal, easy, because the loop derives the needed rating
  // from the index.
  const Ref<Object>* open[] = {&hardOpen, &normalOpen, &easyOpen};
  const Ref<Object>* close[] = {&hardClose, &normalClose, &easyClose};
  for (int target = 0; target < 3; ++target) {
    // Hard needs 3, normal 2 and easy 1. With reached = 2, hard shows its close mark and the other
    // two show their open marks.
    const bool achieved = reached >= 3 - target;
    setShown(*open[target], achieved);
    setShown(*close[target], !achieved);
  }
}

}  // namespace

// As the hours are left out, 3661.5 s reads "01:01:50", just as 61.5 s does.
std::string GameMode_statistics::stopwatchText(float seconds) {
  const StopwatchParts p = split(seconds);
  return twoDigits(p.minutes) + ":" + twoDigits(p.seconds) + ":" + twoDigits(p.miliseconds);
}

void GameMode_statistics::start() {
  // The reset must come first: it clears isTimeWatch, which Check_GameMode() sets for the time
  // mode. In the other order the stopwatch would stay stopped.
  ResetLevelStatistic();
  Check_GameMode();
}

void GameMode_statistics::update() {
  if (isTimeWatch) StopWatchCalcul();
}

void GameMode_statistics::ResetLevelStatistic() {
  counter_PlayerDie = 0;
  setText(text_counterDie, "0");
  counter_Time = 0;
  isTimeWatch = false;
  timer = 0;
  // Shows a plain "0", which in the time mode stands until StopWatchCalcul() first writes the
  // clock form.
  setText(text_counterTime, shortest(counter_Time));
  counter_CollectObject = 0;
}

// Returns null when no data is set; callers then leave out the target texts or marks and carry on.
// The flag limits the report to one, although both the start and the end of a level ask for the
// targets.
const LevelData_gameMode* GameMode_statistics::targets() {
  if (!levelData && !reportedNoData_) {
    reportedNoData_ = true;
    logSceneProblem(*this, "levelData", "not set; name the level's targets file, e.g. \"leveldata/lvl001test1.json\"");
  }
  return levelData.get();
}

void GameMode_statistics::Check_GameMode() {
  // The mode is settled here into CurrentGameMode, so a later SetGameMode() does not by itself
  // change the level in play.
  const std::string& mode = GameMode_modeStatic::gameMode;
  log().info(mode);
  if (mode == "die") {
    CurrentGameMode = "die";
    showObject(panelMode_die);
    // The results panel is switched on at the start already; it stays out of sight as long as the
    // level-complete screen around it is hidden.
    showObject(panelEnd_die);
    if (const LevelData_gameMode* d = targets()) {
      setText(panelEndDie_targetEasy, std::to_string(d->die_easy));
      setText(panelEndDie_targetNormal, std::to_string(d->die_normal));
      setText(panelEndDie_targetHard, std::to_string(d->die_hard));
    }
  } else if (mode == "collect") {
    CurrentGameMode = "collect";
    showObject(panelMode_collect);
    showObject(panelEnd_collect);
    if (const LevelData_gameMode* d = targets()) {
      setText(panelEndCollect_targetEasy, std::to_string(d->collect_easy));
      setText(panelEndCollect_targetNormal, std::to_string(d->collect_normal));
      setText(panelEndCollect_targetHard, std::to_string(d->collect_hard));
    }
  } else {
    // Storing "time" instead of the text received keeps the later comparisons with CurrentGameMode
    // right when the mode was empty or unknown.
    CurrentGameMode = "time";
    isTimeWatch = true;
    showObject(panelMode_time);
    showObject(panelEnd_time);
    if (const LevelData_gameMode* d = targets()) {
      // These texts are shown as written in the level data, while the rating uses the timeSeconds
      // values. Nothing compares the two, so a change to one needs the same change to the other.
      setText(panelEndTime_targetEasy, d->timeText_easy);
      setText(panelEndTime_targetNormal, d->timeText_normal);
      setText(panelEndTime_targetHard, d->timeText_hard);
    }
  }
}

void GameMode_statistics::StopWatchCalcul() {
  timer += time().deltaTime();
  log().info(shortest(timer));
  // The parts are worked out afresh from the total each time, so cutting off fractions does not
  // add up over the frames.
  const StopwatchParts p = split(timer);
  miliseconds = p.miliseconds;
  seconds = p.seconds;
  minutes = p.minutes;
  hours = p.hours;
  setText(text_counterTime, stopwatchText(timer));
}

void GameMode_statistics::SetCounterDead() {
  counter_PlayerDie += 1;
  setText(text_counterDie, std::to_string(counter_PlayerDie));
}

void GameMode_statistics::SetCounterCollectObject() {
  // A float counts whole numbers exactly up to 16,777,216, and shortest() prints 3 as "3", without
  // decimals.
  counter_CollectObject += 1.f;
  setText(text_counterCollectObject, shortest(counter_CollectObject));
}

void GameMode_statistics::LevelEnd_CheckResults() {
  // The shown time is the finish time.
  isTimeWatch = false;
  // Once start() has run, the value left for the last branch is "die".
  if (CurrentGameMode == "time")
    checkResultsModeTime();
  else if (CurrentGameMode == "collect")
    checkResultsModeCollect();
  else
    CheckResults_ModeDie();
}

void GameMode_statistics::CheckResults_ModeDie() {
  const int d = counter_PlayerDie;
  setText(endDie_counterDie, std::to_string(d));
  const LevelData_gameMode* t = targets();
  // The count is already on the panel at this point; without targets the marks stay as they were.
  if (!t) return;
  // Hard is an exact match, the other two are upper limits. With targets 0, 3 and 10, no deaths
  // give 3, two give 2, ten give 1 and eleven give 0.
  const int reached = d == t->die_hard ? 3 : d <= t->die_normal ? 2 : d <= t->die_easy ? 1 : 0;
  showMarks(reached, endDie_Hard_open, endDie_Hard_close, endDie_Normal_open, endDie_Normal_close, endDie_Easy_open,
            endDie_Easy_close);
}

void GameMode_statistics::checkResultsModeTime() {
  setText(endTime_counterTime, stopwatchText(timer));
  const LevelData_gameMode* t = targets();
  if (!t) return;
  // The first test that holds wins, so the targets must rise from hard to easy. With 60, 90 and
  // 120 s, exactly 90 gives 2 and 90.5 gives 1. The full timer is compared, not the shown text:
  // 60.004 s reads "01:00:00" but misses a target of 60.
  const int reached = timer <= t->timeSeconds_hard     ? 3
                      : timer <= t->timeSeconds_normal ? 2
                      : timer <= t->timeSeconds_easy   ? 1
                                                       : 0;
  showMarks(reached, endTime_Hard_open, endTime_Hard_close, endTime_Normal_open, endTime_Normal_close,
            endTime_Easy_open, endTime_Easy_close);
}

void GameMode_statistics::checkResultsModeCollect() {
  const float c = counter_CollectObject;
  setText(endCollect_counterCollectObject, shortest(c));
  const LevelData_gameMode* t = targets();
  if (!t) return;
  // More is better here, so the targets must fall from hard to easy. With 10, 6 and 3, a count of
  // 6 gives 2 and a count of 2 gives 0.
  const int reached = c >= float(t->collect_hard)     ? 3
                      : c >= float(t->collect_normal) ? 2
                      : c >= float(t->collect_easy)   ? 1
                                                      : 0;
  showMarks(reached, endCollect_Hard_open, endCollect_Hard_close, endCollect_Normal_open, endCollect_Normal_close,
            endCollect_Easy_open, endCollect_Easy_close);
}

void GameMode_statistics::reflect(TypeBuilder<GameMode_statistics>& t) {
  using C = GameMode_statistics;
  // The names are strings separate from the member pointers, so renaming a member in C++ does not
  // change them. The time and collect checks are not registered; they are reached through
  // LevelEnd_CheckResults().
  t.state("CurrentGameMode", &C::CurrentGameMode)
      .field("counter_PlayerDie", &C::counter_PlayerDie)
      .field("text_counterDie", &C::text_counterDie)
      .field("counter_Time", &C::counter_Time)
      .field("text_counterTime", &C::text_counterTime)
      .state("isTimeWatch", &C::isTimeWatch)
      .state("timer", &C::timer)
      .state("miliseconds", &C::miliseconds)
      .state("seconds", &C::seconds)
      .state("minutes", &C::minutes)
      .state("hours", &C::hours)
      .field("counter_CollectObject", &C::counter_CollectObject)
      .field("text_counterCollectObject", &C::text_counterCollectObject)
      .field("panelMode_die", &C::panelMode_die)
      .field("panelMode_time", &C::panelMode_time)
      .field("panelMode_collect", &C::panelMode_collect)
      .field("endDie_counterDie", &C::endDie_counterDie)
      .field("panelEnd_die", &C::panelEnd_die)
      .field("panelEndDie_targetHard", &C::panelEndDie_targetHard)
      .field("panelEndDie_targetNormal", &C::panelEndDie_targetNormal)
      .field("panelEndDie_targetEasy", &C::panelEndDie_targetEasy)
      .field("endDie_Hard_open", &C::endDie_Hard_open)
      .field("endDie_Hard_close", &C::endDie_Hard_close)
      .field("endDie_Normal_open", &C::endDie_Normal_open)
      .field("endDie_Normal_close", &C::endDie_Normal_close)
      .field("endDie_Easy_open", &C::endDie_Easy_open)
      .field("endDie_Easy_close", &C::endDie_Easy_close)
      .field("levelData", &C::levelData)
      .field("endTime_counterTime", &C::endTime_counterTime)
      .field("panelEnd_time", &C::panelEnd_time)
      .field("panelEndTime_targetHard", &C::panelEndTime_targetHard)
      .field("panelEndTime_targetNormal", &C::panelEndTime_targetNormal)
      .field("panelEndTime_targetEasy", &C::panelEndTime_targetEasy)
      .field("endTime_Hard_open", &C::endTime_Hard_open)
      .field("endTime_Hard_close", &C::endTime_Hard_close)
      .field("endTime_Normal_open", &C::endTime_Normal_open)
      .field("endTime_Normal_close", &C::endTime_Normal_close)
      .field("endTime_Easy_open", &C::endTime_Easy_open)
      .field("endTime_Easy_close", &C::endTime_Easy_close)
      .field("endCollect_counterCollectObject", &C::endCollect_counterCollectObject)
      .field("panelEnd_collect", &C::panelEnd_collect)
      .field("panelEndCollect_targetHard", &C::panelEndCollect_targetHard)
      .field("panelEndCollect_targetNormal", &C::panelEndCollect_targetNormal)
      .field("panelEndCollect_targetEasy", &C::panelEndCollect_targetEasy)
      .field("endCollect_Hard_open", &C::endCollect_Hard_open)
      .field("endCollect_Hard_close", &C::endCollect_Hard_close)
      .field("endCollect_Normal_open", &C::endCollect_Normal_open)
      .field("endCollect_Normal_close", &C::endCollect_Normal_close)
      .field("endCollect_Easy_open", &C::endCollect_Easy_open)
      .field("endCollect_Easy_close", &C::endCollect_Easy_close)
      .op("SetCounterDead", &C::SetCounterDead)
      .op("SetCounterCollectObject", &C::SetCounterCollectObject)
      .op("LevelEnd_CheckResults", &C::LevelEnd_CheckResults)
      .op("ResetLevelStatistic", &C::ResetLevelStatistic)
      .op("Check_GameMode", &C::Check_GameMode)
      .op("StopWatchCalcul", &C::StopWatchCalcul)
      .op("CheckResults_ModeDie", &C::CheckResults_ModeDie);
}

}  // namespace vl
