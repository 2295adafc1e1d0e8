#pragma once
// The localisation package: the language in force and the strings shown in
// it. Each scene has one Localization system, made the first time a text or
// a language control asks for it: it takes the languages and their string
// tables (the "languages" asset, localization/languages.json, loaded once a
// run) and reads the player's choice from the preference store under the
// package's own key, "chosenLanguage" (the language's code, "de"; "" until a
// choice is made). Nothing is cached across scenes: the next scene reads the
// key again.
//
// - No choice, or a stored code that no loaded table has: the fallback
//   language (English).
// - A table that is missing or not sound: its language is left out, and the
//   problem is logged once a run, as one error line.
// - The list itself missing or not sound: English alone, from its table
//   (EnglishAlone), with one error line a run.
// - An id the language's table lacks: the id itself is shown, and logged
//   once a run for that language.
//
// Choosing a language stores it, saves, and rewrites every text of the
// scene that is shown at once; a text shown later takes the language when
// it is shown.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Scene.hpp"
#include "platform/packages/LanguageSet.hpp"

namespace vl {

class LanguageButton;
class LocalizedText;

class Localization : public SceneSystem {
 public:
  /// The preference key of the player's choice (a string: the language's code).
  static constexpr std::string_view kPrefKey = "chosenLanguage";
  /// The list of languages and their tables, under the asset folder.
  static constexpr const char* kLanguagesFile = "localization/languages.json";

  explicit Localization(Scene& scene);

  /// The language in force; null when not even the fallback table could be read.
  const LanguageTable* language() const { return current_; }
  /// Its code ("en"), or "" when there is none.
  std::string languageCode() const { return current_ ? current_->code : std::string(); }
  /// Every language, for controls that list them (null when the list could not be read).
  const LanguageSet* languages() const { return set_.get(); }

  /// Makes the language of that code the one in force: stores it under
  /// kPrefKey, saves, and rewrites the scene's shown texts. A code that no
  /// loaded table has changes nothing and is logged; false then.
  bool setLanguage(std::string_view code);

  /// The string of a text id in the language in force; the id itself when
  /// the table lacks it (logged once a run per language and id).
  std::string text(std::string_view id);
  /// The same, with each placeholder ("{n}") replaced by its value ("3").
  std::string text(std::string_view id, std::initializer_list<std::pair<std::string_view, std::string_view>> fill);

  /// Texts and language controls that follow a change while they are shown.
  void follow(LocalizedText& text);
  void unfollow(LocalizedText& text);
  void follow(LanguageButton& button);
  void unfollow(LanguageButton& button);

 private:
  void refreshAll();

  Asset<LanguageSet> set_;
  const LanguageTable* current_ = nullptr;
  std::vector<Ref<LocalizedText>> texts_;
  std::vector<Ref<LanguageButton>> buttons_;
};

/// The scene's localisation (made on first use).
Localization& localization(Scene& scene);

}  // namespace vl
