#pragma once
// The player's records per level and mode, and the replays folder's keys.
// Records live in the preference store under keys of our own (see
// docs/preferences.md, "Our own keys"):
//
//   "record_<level>_<mode>_bestTime"      float  best finish time, seconds (> 0)
//   "record_<level>_<mode>_fewestDeaths"  int    fewest deaths in a finished run
//   "record_<level>_<mode>_mostPickups"   int    most pickups in a finished run
//   "record_<level>_<mode>_developer"     int    1 = the committed replay's time was beaten
//
// <level> is the level's scene name, <mode> one of "die", "time", "collect".
// A key holding a value of another type is taken as no record and is written
// anew at the next record. Assisted runs and replays set none.

#include <optional>
#include <string>
#include <string_view>

#include "replays/ReplayFile.hpp"

namespace vl {

class PrefStore;

namespace prefkey {
/// int: game speed in percent, 100, 80 or 60; 0 = not set (100).
inline constexpr std::string_view assistGameSpeed = "assistGameSpeed";
/// int: 1 = hazards do not kill the player; anything else = off.
inline constexpr std::string_view assistInvincible = "assistInvincible";
/// int: 1 = one more jump in the air; anything else = off.
inline constexpr std::string_view assistExtraAirJump = "assistExtraAirJump";
/// int: 2 = the ghost and splits are hidden; anything else (0 = not set) = shown.
inline constexpr std::string_view ghostShown = "ghostShown";
}  // namespace prefkey

/// The mode a level plays for a chosen one: "die" and "collect" as they are,
/// anything else "time" (as the level's statistics do).
std::string playedMode(std::string_view chosen);

/// "record_<level>_<mode>_<mark>".
std::string recordKey(std::string_view level, std::string_view mode, std::string_view mark);

/// The records of one level and mode; nothing where there is none (yet).
struct LevelRecords {
  std::optional<double> bestTime;
  std::optional<int> fewestDeaths;
  std::optional<int> mostPickups;
  bool developer = false;
};
LevelRecords readRecords(const PrefStore& prefs, std::string_view level, std::string_view mode);

/// Which marks a finished run improved.
struct NewRecords {
  bool time = false, deaths = false, pickups = false;
  /// The run beat the committed replay's time for the first time.
  bool developer = false;
  bool any() const { return time || deaths || pickups || developer; }
};
/// Stores the marks a finished run improves, and saves. developerTime: the
/// committed replay's finish time for the level, if there is one.
NewRecords storeRecords(PrefStore& prefs, std::string_view level, std::string_view mode, const ReplayResult& result,
                        std::optional<double> developerTime);

/// The assists the preferences ask for.
ReplayAssists assistsFromPrefs(const PrefStore& prefs);

/// A split against the best run: "−1.24" (ahead, U+2212 minus) or "+0.37"
/// (behind), in hundredths; "±0.00" for a tie.
std::string splitText(double deltaSeconds);

}  // namespace vl
