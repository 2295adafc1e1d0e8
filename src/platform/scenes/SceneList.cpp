/*
 * Reads the list of scenes, looks entries up by name or index, and runs the full validation over
 * it. load gathers the errors of all entries and fills the list only when there are none.
 * parseSceneByName passes a found entry's file to parseSceneFile. validateAll parses the listed
 * scenes, runs the data and component checks on those that parse, then parses the files in the
 * templates folder, and returns each line once.
 */
#include "SceneList.hpp"

#include <algorithm>
#include <unordered_set>

#include "SceneChecks.hpp"
#include "SceneFile.hpp"
#include "SceneParsing.hpp"
#include "Template.hpp"

namespace vl {

namespace fs = std::filesystem;
using scene_detail::Json;

SceneListLoad SceneList::load(const Assets& assets, const std::string& relative) {
  SceneListLoad r;
  const std::string source = assets.displayName(relative);
  // Set before anything can fail, so even an empty list can name its file in messages.
  r.list.source_ = source;
  std::unique_ptr<const Json> doc =
      scene_detail::readAssetJson(assets, relative, source, "the scene list does not exist", r.errors);
  if (!doc) return r;
  const Json& j = *doc;
  if (!j.isArray()) {
    r.errors.push_back(source + ": expected an array of scenes [{\"name\": ..., \"file\": ...}], got " + j.quote());
    return r;
  }
  std::vector<SceneListEntry> entries;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    const std::string where = source + ": [" + std::to_string(i) + "]";
    if (!e.isObject()) {
      r.errors.push_back(where + ": expected {\"name\": ..., \"file\": ...}, got " + e.quote());
      continue;
    }
    // An unknown key is an error but doesn't end the entry, so its name and file are still checked
    // in the same run.
    for (const auto& [key, value] : e.members())
      if (key != "name" && key != "file")
        r.errors.push_back(where + ": unknown key \"" + key + "\" (a scene entry has name and file)");
    const Json* name = e.find("name");
    const Json* path = e.find("file");
    bool ok = true;
    if (!name || !name->isString() || name->text().empty()) {
      r.errors.push_back(where + " name: expected a non-empty string, got " + (!name ? "nothing" : name->quote()));
      ok = false;
    }
    if (!path || !path->isString()) {
      r.errors.push_back(where + " file: expected a scene file path (relative to the asset folder), got " +
                         (!path ? "nothing" : path->quote()));
      ok = false;
    }
    if (!ok) continue;
    SceneListEntry entry{name->text(), path->text()};
    auto same =
        std::find_if(entries.begin(), entries.end(), [&](const SceneListEntry& o) { return o.name == entry.name; });
    if (same != entries.end()) {
      r.errors.push_back(where + ": the name \"" + entry.name + "\" is already used by [" +
                         std::to_string(same - entries.begin()) + "]");
      continue;
    }
    std::string why;
    std::error_code ec;
    auto sceneFile = assets.resolve(entry.file, why);
    if (!sceneFile)
      r.errors.push_back(where + " file: " + why);
    else if (!fs::is_regular_file(*sceneFile, ec))
      r.errors.push_back(where + " file: scene file \"" + entry.file + "\" does not exist");
    // An entry whose file is bad is kept all the same, so that a later entry reusing its name is
    // reported too.
    entries.push_back(std::move(entry));
  }
  // One error anywhere leaves the list without entries; a caller never gets part of the list.
  if (r.errors.empty()) r.list.entries_ = std::move(entries);
  return r;
}

const SceneListEntry* SceneList::find(std::string_view name) const {
  for (const SceneListEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneListEntry* SceneList::at(std::size_t index) const {
  return index < entries_.size() ? &entries_[index] : nullptr;
}

int SceneList::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return int(i);
  return -1;
}

SceneParse parseSceneByName(const SceneList& list, std::string_view name, Assets& assets) {
  const SceneListEntry* e = list.find(name);
  if (e) return parseSceneFile(assets, e->file);
  // The message lists the names there are, in build order: entries A and B give "A", "B", each in
  // quotes.
  std::string names;
  for (const SceneListEntry& entry : list.entries()) names += (names.empty() ? "\"" : ", \"") + entry.name + "\"";
  SceneParse r;
  r.errors.push_back((list.source().empty() ? std::string("scene list") : list.source()) + ": no scene named \"" +
                     std::string(name) + "\" in the scene list (names are exact; it has " +
                     (names.empty() ? std::string("none") : names) + ")");
  return r;
}

std::vector<std::string> validateAll(const SceneList& list, Assets& assets) {
  // parseSceneFile would register the kind too, but it isn't called when the list is empty, and
  // the templates parsed below may place others.
  if (!assets.hasKind(Template::kAssetKind)) registerTemplateKind(assets);
  std::vector<std::string> all;
  for (const SceneListEntry& e : list.entries()) {
    SceneParse p = parseSceneFile(assets, e.file);
    all.insert(all.end(), p.errors.begin(), p.errors.end());
    // The checks need a description, which exists only when the file had no errors.
    if (p) {
      all.insert(all.end(), p.scene->problems.begin(), p.scene->problems.end());
      std::vector<std::string> data = checkSceneData(*p.scene);
      all.insert(all.end(), data.begin(), data.end());
      data = checkComponentValues(*p.scene, assets);
      all.insert(all.end(), data.begin(), data.end());
    }
  }
  // Templates no scene places yet are checked too.
  std::vector<std::string> templates;
  std::error_code ec;
  const fs::path dir = assets.root() / "templates";
  if (fs::is_directory(dir, ec)) {
    // The error-code forms keep the file system from throwing; the walk, which includes
    // subfolders, ends at the first error.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      std::error_code fileEc;
      if (it->path().extension() == ".json" && it->is_regular_file(fileEc))
        templates.push_back(it->path().lexically_relative(assets.root()).generic_string());
    }
  }
  // Directory iteration has no fixed order, so sorting keeps the report the same from run to run.
  std::sort(templates.begin(), templates.end());
  for (const std::string& t : templates) {
    // Parsing the file directly gives its errors line by line, along with the range problems of a
    // good one.
    SceneParse p = scene_detail::parseFile(assets, t, scene_detail::FileKind::Template);
    all.insert(all.end(), p.errors.begin(), p.errors.end());
    if (p) all.insert(all.end(), p.scene->problems.begin(), p.scene->problems.end());
  }
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  // The same line can come in several times, as a scene that places a template repeats that
  // template's lines. The set takes its copy before the line is moved out, and the first
  // occurrence keeps its place.
  for (std::string& line : all)
    if (seen.insert(line).second) out.push_back(std::move(line));
  return out;
}

}  // namespace vl
