/*
 * Looks levels up in the season table by exact text match, and pairs each write to the store with
 * a save so that callers cannot forget it.
 */
#include "levelflow/PrefKeys.hpp"

namespace vl {

// The result points into a constant table, so it stays valid for the whole run and must not be
// freed.
const SeasonLevel* findSeasonLevel(std::string_view name) {
  for (const SeasonLevel& level : prefkey::season1Levels)
    if (level.name == name) return &level;
  return nullptr;
}

bool isProgressKey(std::string_view key) {
  for (const SeasonLevel& level : prefkey::season1Levels)
    if (level.progressKey == key) return true;
  return false;
}

bool isLevelFinished(const PrefStore& prefs, std::string_view progressKey) { return prefs.getInt(progressKey) == 1; }

void storeInt(PrefStore& prefs, std::string_view key, std::int32_t value) {
  prefs.setInt(key, value);
  prefs.save();
}

void storeFloat(PrefStore& prefs, std::string_view key, float value) {
  prefs.setFloat(key, value);
  prefs.save();
}

void storeString(PrefStore& prefs, std::string_view key, std::string_view value) {
  prefs.setString(key, value);
  prefs.save();
}

}  // namespace vl
