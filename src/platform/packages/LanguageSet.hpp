#pragma once
// The game's languages and their string tables: the asset kind "languages".
// One list file names every language with its own name and its table, a JSON
// object of text ids and the strings shown for them:
//
//   localization/languages.json
//     {"fallback": "en",
//      "languages": [{"code": "en", "name": "English", "table": "localization/en.json"},
//                    {"code": "de", "name": "Deutsch", "table": "localization/de.json"}]}
//   localization/de.json
//     {"menu.play": "Spielen", "menu.settings": "Einstellungen"}
//
// A table that is missing or not sound leaves its language out (the list
// still loads, the problem is kept for one error line); the fallback
// language is the one used when nothing else is chosen or a stored choice
// names no table. When the list itself is missing or not sound, English
// alone is read from its table (EnglishAlone), so the game still speaks.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Assets;

/// One language of the list.
struct LanguageTable {
  /// Its code, stored as the player's choice ("de").
  std::string code;
  /// Its name in its own language ("Deutsch"), shown on its language control.
  std::string name;
  /// The table file, relative to the asset folder.
  std::string file;
  /// The file as messages name it ("assets/localization/de.json").
  std::string source;
  /// False when the table could not be read: the language is left out.
  bool loaded = false;
  /// Text id -> the string shown.
  std::map<std::string, std::string, std::less<>> strings;
};

/// Every language of the game, in list order.
class LanguageSet {
 public:
  static constexpr const char* kAssetKind = "languages";

  /// In the order of the list file.
  std::vector<LanguageTable> languages;
  /// The code of the language used when none is chosen ("en").
  std::string fallbackCode;
  /// What was wrong with the list or a table, one line each, naming the file.
  std::vector<std::string> problems;

  /// The language of that code when its table loaded, else null.
  const LanguageTable* find(std::string_view code) const;
  /// The fallback language when its table loaded, else null.
  const LanguageTable* fallback() const { return find(fallbackCode); }
  /// The list's problems, ids that one loaded table has and another lacks,
  /// one line each ("assets/localization/de.json: "menu.play" is missing (English has it)").
  std::vector<std::string> check() const;

  /// Reads the list file (a checked path under the asset folder) and every
  /// table it names; never null, as the game runs on with what could be read.
  static std::shared_ptr<LanguageSet> read(const std::filesystem::path& listFile, Assets& assets);

  // Run-time bookkeeping, so each problem reaches the log once a run.
  bool problemsLogged = false;
  std::set<std::string, std::less<>> missingLogged;
};

/// English by itself, read from localization/en.json without the list: what
/// the game speaks when the list is missing or names no usable fallback. The
/// asset kind "english-alone", so it is read once a run.
struct EnglishAlone : LanguageSet {
  static constexpr const char* kAssetKind = "english-alone";
  static constexpr const char* kTable = "localization/en.json";
  /// The one-language set of the table file (its language left out when the
  /// table is not sound, the fault kept in problems).
  static std::shared_ptr<EnglishAlone> read(const std::filesystem::path& table, Assets& assets);
};

/// What --validate says of the languages: the list file's and the tables'
/// problems and the ids one table has and another lacks (none when all is well).
std::vector<std::string> checkLanguages(Assets& assets, const std::string& listFile);

/// Registers the "languages" and "english-alone" asset kinds.
void registerLanguageAssets(Assets& assets);

}  // namespace vl
