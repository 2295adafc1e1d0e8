/*
 * Keeps a level's best marks in the preference store, one key for each level, mode and mark.
 * storeRecords reads the old marks through readRecords, compares a finished run with them and
 * writes back just the ones it improves. Both build their keys with recordKey, so what one writes
 * the other finds. The remaining functions turn assist preferences into run values and a time
 * difference into text.
 */
#include "replays/RunRecords.hpp"

#include <cmath>
#include <cstdio>

#include "platform/prefs/PrefStore.hpp"

namespace vl {

namespace {

// The type is checked before the read, so a missing key, another type or a negative number all
// come out as no record.
std::optional<int> readInt(const PrefStore& prefs, const std::string& key) {
  if (prefs.keyType(key) != PrefType::Int) return std::nullopt;
  const int v = prefs.getInt(key);
  return v >= 0 ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

std::string playedMode(std::string_view chosen) {
  if (chosen == "die" || chosen == "collect") return std::string(chosen);
  return "time";
}

std::string recordKey(std::string_view level, std::string_view mode, std::string_view mark) {
  std::string key = "record_";
  key.append(level).append("_").append(mode).append("_").append(mark);
  return key;
}

LevelRecords readRecords(const PrefStore& prefs, std::string_view level, std::string_view mode) {
  LevelRecords r;
  const std::string timeKey = recordKey(level, mode, "bestTime");
  if (prefs.keyType(timeKey) == PrefType::Float) {
    const float t = prefs.getFloat(timeKey);
    if (std::isfinite(t) && t > 0) r.bestTime = t;
  }
  r.fewestDeaths = readInt(prefs, recordKey(level, mode, "fewestDeaths"));
  r.mostPickups = readInt(prefs, recordKey(level, mode, "mostPickups"));
  // An empty optional never equals 1, so an absent mark reads as false.
  r.developer = readInt(prefs, recordKey(level, mode, "developer")) == 1;
  return r;
}

NewRecords storeRecords(PrefStore& prefs, std::string_view level, std::string_view mode, const ReplayResult& result,
                        std::optional<double> developerTime) {
  NewRecords n;
  if (!result.finished) return n;
  const LevelRecords old = readRecords(prefs, level, mode);
  // Narrowed to float first because the stored best is a float; a repeated equal time then
  // compares equal and is no new record.
  const float time = float(result.time);
  if (time > 0 && (!old.bestTime || time < *old.bestTime)) {
    n.time = true;
    prefs.setFloat(recordKey(level, mode, "bestTime"), time);
  }
  // With no earlier record any count is one, even 0 pickups below.
  if (!old.fewestDeaths || result.deaths < *old.fewestDeaths) {
    n.deaths = true;
    prefs.setInt(recordKey(level, mode, "fewestDeaths"), result.deaths);
  }
  if (!old.mostPickups || result.pickups > *old.mostPickups) {
    n.pickups = true;
    prefs.setInt(recordKey(level, mode, "mostPickups"), result.pickups);
  }
  if (!old.developer && developerTime && result.time < *developerTime) {
    n.developer = true;
    prefs.setInt(recordKey(level, mode, "developer"), 1);
  }
  if (n.any()) prefs.save();
  return n;
}

ReplayAssists assistsFromPrefs(const PrefStore& prefs) {
  ReplayAssists a;
  const int speed = prefs.getInt(prefkey::assistGameSpeed);
  a.speed = speed == 80 ? 0.8f : speed == 60 ? 0.6f : 1.f;
  a.invincible = prefs.getInt(prefkey::assistInvincible) == 1;
  a.extraAirJump = prefs.getInt(prefkey::assistExtraAirJump) == 1;
  return a;
}

std::string splitText(double deltaSeconds) {
  // Rounding comes before the sign is chosen: -0.004 gives 0 hundredths and the tie sign, while
  // -1.236 gives 124 and prints as 1.24 behind a minus.
  const long long hundredths = std::llround(std::fabs(deltaSeconds) * 100.0);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld.%02lld", hundredths / 100, hundredths % 100);
  if (hundredths == 0) return std::string("\u00b1") + digits;
  return std::string(deltaSeconds < 0 ? "\u2212" : "+") + digits;
}

}  // namespace vl
