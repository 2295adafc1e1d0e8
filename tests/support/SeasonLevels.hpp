#pragma once
// The levels of the season that this build's scene list holds, in season
// order (the normal levels, then the challenge levels): a level joins the
// pictures, the level tests and the benchmarks once it is in the list. Read
// straight from the list's file, so it works before any engine exists (a
// parameterised test's table is built before main).

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "levelflow/PrefKeys.hpp"

namespace vl::test {

inline std::vector<std::string> seasonLevels() {
  std::set<std::string> listed;
  std::ifstream in(std::string(VL_TEST_ASSETS) + "/scenes/scenes.json");
  const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (list.is_array())
    for (const nlohmann::json& entry : list)
      if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
        listed.insert(entry["name"].get<std::string>());
  std::vector<std::string> levels;
  for (const SeasonLevel& level : prefkey::season1Levels)
    if (listed.count(std::string(level.name))) levels.emplace_back(level.name);
  return levels;
}

}  // namespace vl::test
