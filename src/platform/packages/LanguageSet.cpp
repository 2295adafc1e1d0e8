/*
 * Reads the language list and the string tables it names, and compares the tables with each other.
 * LanguageSet::read() works in two passes: the list is parsed as a whole, then each table is read
 * on its own. A fault in the list drops every language, while a fault in a table costs only that
 * language. Neither is thrown to the caller; both end up as lines in problems, which check() later
 * extends with missing ids.
 */
#include "platform/packages/LanguageSet.hpp"

#include "platform/core/Asset.hpp"
#include "platform/json/Json.hpp"

namespace vl {

namespace {

using Json = json::Value;

// A table file: an object of text ids and strings. Returns false with one
// line per fault.
bool readTable(const std::filesystem::path& file, const std::string& source, LanguageTable& table,
               std::vector<std::string>& problems) {
  json::Document doc = json::readFile(file, source);
  if (!doc) {
    problems.push_back(doc.errors.front());
    return false;
  }
  if (!doc.root->isObject()) {
    problems.push_back(json::message(source, "", json::expected("an object of text ids and their strings", *doc.root)));
    return false;
  }
  // The loop goes on after a fault, so one run reports every bad entry of the table.
  bool sound = true;
  for (const json::Member& m : doc.root->members()) {
    if (!m.value.isString()) {
      problems.push_back(json::message(source, m.value.path(), json::expected("a string", m.value)));
      sound = false;
    } else if (m.key.empty()) {
      problems.push_back(source + ": a text id is empty (give every string an id)");
      sound = false;
    } else {
      table.strings.emplace(m.key, m.value.text());
    }
  }
  // A table counts as a whole or not at all: one bad entry empties it, and the caller stores the
  // false result in loaded.
  if (!sound) table.strings.clear();
  return sound;
}

// Reports a missing, non-string or empty value through json::fail, which leaves the function; the
// handler in LanguageSet::read() turns the error into a problem line.
std::string readString(const Json& object, const char* key) {
  const Json* v = object.find(key);
  if (!v) json::fail(object.pathOf(key), "is missing (give a string)");
  if (!v->isString() || v->text().empty()) json::fail(*v, json::expected("a string that is not empty", *v));
  return v->text();
}

}  // namespace

// The pointer leads into the languages vector, so it holds only while that vector is not changed.
// Localization keeps such a pointer as its current language.
const LanguageTable* LanguageSet::find(std::string_view code) const {
  for (const LanguageTable& l : languages)
    if (l.loaded && l.code == code) return &l;
  return nullptr;
}

std::shared_ptr<LanguageSet> LanguageSet::read(const std::filesystem::path& listFile, Assets& assets) {
  auto set = std::make_shared<LanguageSet>();
  const std::string source = assets.displayName(listFile);
  json::Document doc = json::readFile(listFile, source);
  if (!doc) {
    set->problems.push_back(doc.errors.front());
    return set;
  }
  // Any fault inside this block ends the parsing of the list, so at most one problem comes from
  // it.
  try {
    const Json& root = *doc.root;
    if (!root.isObject()) json::fail(root, json::expected("an object with \"fallback\" and \"languages\"", root));
    json::requireKnownKeys(root, {"fallback", "languages"});
    set->fallbackCode = readString(root, "fallback");
    const Json* list = root.find("languages");
    if (!list || !list->isArray() || list->empty())
      json::fail(list ? list->path() : root.pathOf("languages"),
                 "expected an array of languages like {\"code\": \"en\", \"name\": \"English\", \"table\": "
                 "\"localization/en.json\"}");
    for (const Json& item : list->items()) {
      if (!item.isObject()) json::fail(item, json::expected("an object with \"code\", \"name\" and \"table\"", item));
      json::requireKnownKeys(item, {"code", "name", "table"});
      LanguageTable l;
      l.code = readString(item, "code");
      l.name = readString(item, "name");
      l.file = readString(item, "table");
      // Codes must be unique, since find() stops at the first match and the player's choice is
      // stored by code alone.
      for (const LanguageTable& other : set->languages)
        if (other.code == l.code) json::fail(item.pathOf("code"), "\"" + l.code + "\" is listed twice");
      set->languages.push_back(std::move(l));
    }
  } catch (const json::DataError& e) {
    set->problems.push_back(json::message(source, e.where, e.what));
    // Entries read before the fault go too. The empty vector is what tells Localization to fall
    // back to English alone.
    set->languages.clear();
    return set;
  }
  // Runs by reference over the finished vector, so source, loaded and strings are filled in place.
  for (LanguageTable& l : set->languages) {
    std::string error;
    std::optional<std::filesystem::path> table = assets.resolve(l.file, error);
    l.source = table ? assets.displayName(*table) : l.file;
    // A resolved path need not lead to a regular file, so that is checked separately. If resolving
    // failed, error already holds the reason, and source stays the path as listed.
    if (table && !std::filesystem::is_regular_file(*table)) error = "the file does not exist";
    if (!table || !error.empty()) {
      set->problems.push_back(source + ": the table of " + l.name + " (" + l.file + "): " + error);
      continue;
    }
    l.loaded = readTable(*table, l.source, l, set->problems);
  }
  bool fallbackListed = false;
  for (const LanguageTable& l : set->languages) fallbackListed = fallbackListed || l.code == set->fallbackCode;
  // Noted as a problem only; the languages stay usable for a player who has chosen one.
  if (!fallbackListed)
    set->problems.push_back(source + ": fallback: \"" + set->fallbackCode + "\" is not one of the languages listed");
  return set;
}

// The entry is added even when its table fails. It then has loaded set to false, so find() and
// fallback() return null for it.
std::shared_ptr<EnglishAlone> EnglishAlone::read(const std::filesystem::path& table, Assets& assets) {
  auto set = std::make_shared<EnglishAlone>();
  set->fallbackCode = "en";
  LanguageTable& l = set->languages.emplace_back();
  l.code = "en";
  l.name = "English";
  l.file = kTable;
  l.source = assets.displayName(table);
  l.loaded = readTable(table, l.source, l, set->problems);
  return set;
}

// Compares each loaded table with every other one, so no language serves as the reference. If
// English and French have "menu.play" and German lacks it, German gets one line, naming whichever
// of the two comes first in the list.
std::vector<std::string> LanguageSet::check() const {
  std::vector<std::string> out = problems;
  for (const LanguageTable& b : languages) {
    if (!b.loaded) continue;
    // Holds views of keys in the other tables' strings, which stay unchanged during the check.
    std::set<std::string_view> told;
    for (const LanguageTable& a : languages) {
      if (!a.loaded || &a == &b) continue;
      for (const auto& [id, text] : a.strings)
        if (!b.strings.contains(id) && told.insert(id).second)
          out.push_back(b.source + ": \"" + id + "\" is missing (" + a.name + " has it)");
    }
  }
  return out;
}

std::vector<std::string> checkLanguages(Assets& assets, const std::string& listFile) {
  std::string error;
  Asset<LanguageSet> set = assets.load<LanguageSet>(listFile, error);
  if (!set) return {"localization: " + error};
  return set->check();
}

void registerLanguageAssets(Assets& assets) {
  // The readers always return a set and leave the error argument unused, so a faulty file still
  // loads as an asset and carries its faults in problems.
  assets.registerKind(LanguageSet::kAssetKind,
                      [](const std::filesystem::path& file, Assets& a, std::string&) -> std::shared_ptr<void> {
                        return LanguageSet::read(file, a);
                      });
  assets.registerKind(EnglishAlone::kAssetKind,
                      [](const std::filesystem::path& file, Assets& a, std::string&) -> std::shared_ptr<void> {
                        return EnglishAlone::read(file, a);
                      });
}

}  // namespace vl
