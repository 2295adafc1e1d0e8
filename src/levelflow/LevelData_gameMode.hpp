#pragma once
// The targets of one level for the three challenge modes: a data asset
// (asset kind "leveldata"), one JSON file per level under assets/leveldata/,
// that the level's GameMode_statistics names in its levelData field.
//
//   {"die_hard": 0, "die_normal": 3, "die_easy": 6,
//    "timeSeconds_hard": 40, "timeSeconds_normal": 60, "timeSeconds_easy": 90,
//    "timeText_hard": "00:40:00", "timeText_normal": "01:00:00", "timeText_easy": "01:30:00",
//    "collect_hard": 5, "collect_normal": 3, "collect_easy": 1}
//
// Every key is required, once; the file is strict JSON.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vl {

class Assets;

struct LevelData_gameMode {
  static constexpr const char* kAssetKind = "leveldata";

  /// "die" mode: the death count of the hard mark (reached only by exactly this count).
  int die_hard = 0;
  /// "die" mode: most deaths for the normal mark.
  int die_normal = 0;
  /// "die" mode: most deaths for the easy mark.
  int die_easy = 0;
  /// "time" mode: longest finish time for the hard mark, seconds of game time.
  float timeSeconds_hard = 0;
  /// "time" mode: longest finish time for the normal mark, seconds.
  float timeSeconds_normal = 0;
  /// "time" mode: longest finish time for the easy mark, seconds.
  float timeSeconds_easy = 0;
  /// The hard time target as shown on the results panel.
  std::string timeText_hard;
  /// The normal time target as shown.
  std::string timeText_normal;
  /// The easy time target as shown.
  std::string timeText_easy;
  /// "collect" mode: fewest objects for the hard mark.
  int collect_hard = 0;
  /// "collect" mode: fewest objects for the normal mark.
  int collect_normal = 0;
  /// "collect" mode: fewest objects for the easy mark.
  int collect_easy = 0;

  /// Reads a level data file; null, with every fault in `error` (one line
  /// each, naming `source` and the key), when the file is not sound.
  static std::shared_ptr<LevelData_gameMode> parse(std::string_view text, const std::string& source,
                                                   std::string& error);
};

/// Registers the "leveldata" asset kind.
void registerLevelDataAssets(Assets& assets);

}  // namespace vl
