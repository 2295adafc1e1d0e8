/*
 * Checks how finished runs become stored best marks, and how split times, assists and the played
 * mode are read. Each test that needs storage builds its own PrefStore, so no state passes between
 * tests. Within a test the calls build on each other: storeRecords judges a run against what the
 * earlier calls left, and readRecords shows the marks that survived. Direct reads of the keys pin
 * their names and types, which stored data depends on.
 */
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "replays/RunRecords.hpp"

namespace vl {
namespace {

PrefStoreDef memoryOnly() {
  PrefStoreDef def;
  def.memoryOnly = true;
  return def;
}

// The leading true marks the run as finished; the one unfinished run in the table below is spelled
// out with false instead.
ReplayResult finished(double time, int deaths, int pickups) { return {true, time, deaths, pickups}; }

TEST(RunRecords, EachMarkKeepsTheBestOfTheFinishedRuns) {
  Log log;
  PrefStore prefs(memoryOnly(), log);
  struct Step {
    ReplayResult run;
    bool time, deaths, pickups;
  };
  // The order of the rows matters, since each is judged against those before it. After the second
  // row the marks are 20.5, 1 and 1, so the third run's 18.0 and 4 pickups are records while its 2
  // deaths are not.
  const Step steps[] = {
      {finished(20.5, 3, 1), true, true, true},     // the first finish sets all three
      {finished(22.0, 1, 1), false, true, false},   // slower, fewer deaths
      {finished(18.0, 2, 4), true, false, true},    // faster, more pickups
      {finished(18.0, 1, 4), false, false, false},  // a tie is no record
      {{false, 5.0, 0, 9}, false, false, false},    // a run left unfinished sets nothing
  };
  for (const Step& s : steps) {
    const NewRecords n = storeRecords(prefs, "lvl001test1", "time", s.run, std::nullopt);
    EXPECT_EQ(n.time, s.time) << s.run.time;
    EXPECT_EQ(n.deaths, s.deaths) << s.run.time;
    EXPECT_EQ(n.pickups, s.pickups) << s.run.time;
  }
  // The marks come from different runs: the time and the pickups from the third, the deaths from
  // the second. The unfinished run's 5.0 and 9 left no trace.
  const LevelRecords r = readRecords(prefs, "lvl001test1", "time");
  EXPECT_EQ(r.bestTime, 18.0);
  EXPECT_EQ(r.fewestDeaths, 1);
  EXPECT_EQ(r.mostPickups, 4);
  EXPECT_FALSE(r.developer);
  // Another mode keeps its own.
  EXPECT_FALSE(readRecords(prefs, "lvl001test1", "die").bestTime);
  EXPECT_EQ(prefs.getFloat("record_lvl001test1_time_bestTime"), 18.f);
}

TEST(RunRecords, TheDeveloperMarkTakesBeatingTheCommittedTime) {
  Log log;
  PrefStore prefs(memoryOnly(), log);
  EXPECT_FALSE(storeRecords(prefs, "a", "time", finished(13.5, 0, 0), 13.38).developer);
  EXPECT_FALSE(storeRecords(prefs, "a", "time", finished(13.2, 0, 0), std::nullopt).developer);
  // This run is slower than the stored best of 13.2 and still earns the mark, because it is held
  // against the committed 13.38 and not against the player's own record.
  EXPECT_TRUE(storeRecords(prefs, "a", "time", finished(13.3, 0, 0), 13.38).developer);
  // Once is enough: it stays, and is not new again.
  EXPECT_FALSE(storeRecords(prefs, "a", "time", finished(13.1, 0, 0), 13.38).developer);
  EXPECT_TRUE(readRecords(prefs, "a", "time").developer);
}

TEST(RunRecords, AKeyOfTheWrongTypeIsNoRecordAndIsWrittenAnew) {
  Log log;
  PrefStore prefs(memoryOnly(), log);
  prefs.setString("record_a_die_bestTime", "fast");
  prefs.setFloat("record_a_die_fewestDeaths", 0.f);
  // Here the type is right and the value is not: a negative count is no record either.
  prefs.setInt("record_a_die_mostPickups", -4);
  const LevelRecords before = readRecords(prefs, "a", "die");
  EXPECT_FALSE(before.bestTime);
  EXPECT_FALSE(before.fewestDeaths);
  EXPECT_FALSE(before.mostPickups);
  // With no valid marks to beat, even 0 pickups sets a record.
  const NewRecords n = storeRecords(prefs, "a", "die", finished(30, 2, 0), std::nullopt);
  EXPECT_TRUE(n.time && n.deaths && n.pickups);
  EXPECT_EQ(prefs.keyType("record_a_die_bestTime"), PrefType::Float);
  EXPECT_EQ(prefs.keyType("record_a_die_fewestDeaths"), PrefType::Int);
  EXPECT_EQ(readRecords(prefs, "a", "die").fewestDeaths, 2);
}

TEST(RunRecords, SplitsReadAheadAndBehindInHundredths) {
  // The sign is chosen after rounding: -0.004 rounds to zero and reads as ±, while 0.005 rounds up
  // to +0.01. The minus is the typographic U+2212, not a hyphen.
  const std::pair<double, const char*> cases[] = {
      {-1.24, "\u22121.24"},  {0.37, "+0.37"},  {0.0, "\u00b10.00"},
      {-0.004, "\u00b10.00"}, {0.005, "+0.01"}, {-61.5, "\u221261.50"},
  };
  for (const auto& [delta, text] : cases) EXPECT_EQ(splitText(delta), text) << delta;
}

TEST(RunRecords, AssistsAndModesFromTheirKeys) {
  Log log;
  PrefStore prefs(memoryOnly(), log);
  EXPECT_FALSE(assistsFromPrefs(prefs).any());
  // The speed is stored in percent, so 80 gives 0.8; 55 is not an accepted step and gives full
  // speed.
  for (const auto& [stored, speed] :
       std::vector<std::pair<int, float>>{{80, 0.8f}, {60, 0.6f}, {100, 1.f}, {55, 1.f}}) {
    prefs.setInt(prefkey::assistGameSpeed, stored);
    EXPECT_EQ(assistsFromPrefs(prefs).speed, speed) << stored;
  }
  prefs.setInt(prefkey::assistInvincible, 1);
  // Only 1 switches an assist on; 2 reads as off.
  prefs.setInt(prefkey::assistExtraAirJump, 2);
  EXPECT_TRUE(assistsFromPrefs(prefs).invincible);
  EXPECT_FALSE(assistsFromPrefs(prefs).extraAirJump);
  EXPECT_EQ(playedMode("die"), "die");
  EXPECT_EQ(playedMode("collect"), "collect");
  EXPECT_EQ(playedMode(""), "time");
  EXPECT_EQ(playedMode("Die"), "time");
}

}  // namespace
}  // namespace vl
