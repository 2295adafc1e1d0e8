#pragma once
// The scene list (assets/scenes/scenes.json): the scenes of the build, in
// build order. Index 0 starts the game; only names in the list load as scenes.
//
//   [
//     {"name": "MainMenu", "file": "scenes/MainMenu.json"},
//     {"name": "lvl002 (1_hard)", "file": "scenes/lvl002_1hard.json"}
//   ]

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SceneDescription.hpp"
#include "platform/core/Asset.hpp"

namespace vl {

/// One scene of the list.
struct SceneListEntry {
  /// The exact name the game loads it by (blanks and parentheses included).
  std::string name;
  /// The scene file, relative to the asset root.
  std::string file;
};

struct SceneListLoad;

/// The scenes of the build, in build order.
class SceneList {
 public:
  /// Where the list lives, relative to the asset root.
  static constexpr const char* kDefaultFile = "scenes/scenes.json";

  /// Reads the list; every entry's file must exist under the asset root.
  static SceneListLoad load(const Assets& assets, const std::string& relative = kDefaultFile);

  /// The entry of exactly this name, or null.
  const SceneListEntry* find(std::string_view name) const;
  /// The entry at a build index, or null when there is none.
  const SceneListEntry* at(std::size_t index) const;
  /// Build index of a name, or -1.
  int indexOf(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }
  const std::vector<SceneListEntry>& entries() const { return entries_; }
  /// The list file as error messages name it.
  const std::string& source() const { return source_; }

 private:
  std::vector<SceneListEntry> entries_;
  std::string source_;
};

/// The result of SceneList::load.
struct SceneListLoad {
  /// The list; empty when the file has errors.
  SceneList list;
  /// Every error of the file.
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
};

/// Parses the scene of that name (see parseSceneFile); a name not in the list is an error.
SceneParse parseSceneByName(const SceneList& list, std::string_view name, Assets& assets);

/// Every error of every scene in the list and of every template file under
/// templates/ (for "--validate"), and every scene's data problems
/// (checkSceneData: required fields left empty, missing companion
/// components; checkComponentValues: the component types' own checks); empty when all are sound. Each line once. A
/// template is checked for data only where a scene places it, since the placing scene may fill what the template leaves
/// open.
std::vector<std::string> validateAll(const SceneList& list, Assets& assets);

}  // namespace vl
