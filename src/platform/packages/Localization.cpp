/*
 * Chooses a scene's language and hands out its strings. The constructor takes the shared language
 * set, or English alone when that has no languages, then looks up the stored choice. After that
 * text() answers lookups, and setLanguage() switches the table, stores the code and refreshes the
 * controls that follow. The current language points into the set held here, so a non-null current
 * language means there is a set. The logged-once marks live in the shared set and thus outlast the
 * scene.
 */
#include "platform/packages/Localization.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/LanguageButton.hpp"
#include "platform/packages/LocalizedText.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {

namespace {

// Clears out references whose target is gone, then adds the item unless it is listed, so following
// twice still means one refresh per change.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), Ref<T>(&item)) == list.end()) list.emplace_back(&item);
}

template <class T>
void remove(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

}  // namespace

Localization::Localization(Scene& scene) : SceneSystem(scene) {
  std::string error;
  set_ = scene.assets().load<LanguageSet>(kLanguagesFile, error);
  std::vector<std::string> problems;
  if (!set_)
    problems.push_back(error + " (the languages and their tables are listed in " + std::string(kLanguagesFile) +
                       "); English alone is used");
  // The mark belongs to the loaded asset, so a later scene that gets the same set does not repeat
  // its problems.
  if (set_ && !set_->problemsLogged) {
    set_->problemsLogged = true;
    problems = set_->problems;
  }
  if (!set_ || set_->languages.empty()) {
    // Without a usable list the game speaks English, read from its table alone.
    std::string englishError;
    Asset<EnglishAlone> english = scene.assets().load<EnglishAlone>(EnglishAlone::kTable, englishError);
    // Returning here leaves no current language, which makes text() give back every id.
    if (!english) {
      for (const std::string& p : problems) scene.log().error("localization: " + p);
      scene.log().error("localization: " + englishError + "; every text shows its id");
      return;
    }
    // A list that failed to load has no set to carry a mark, so the one on the English set also
    // silences the list's error in later scenes.
    if (english->problemsLogged) problems.clear();  // told once a run, with the first scene
    english->problemsLogged = true;
    problems.insert(problems.end(), english->problems.begin(), english->problems.end());
    // Held as an ordinary LanguageSet from here on, so the lookups below need no special case.
    set_ = Asset<LanguageSet>(english.shared(), EnglishAlone::kTable);
  }
  for (const std::string& p : problems) scene.log().error("localization: " + p);
  LanguageSet& set = *set_;
  const std::string stored = scene.engine() ? scene.engine()->prefs().getString(kPrefKey) : std::string();
  // An empty preference means no choice was made and passes without a log line; a stored code
  // without a loaded table gets one. The stored value is not overwritten in either case.
  current_ = stored.empty() ? nullptr : set.find(stored);
  if (!current_) {
    current_ = set.fallback();
    if (!stored.empty() && current_)
      scene.log().info("localization: the stored language \"" + stored + "\" has no table; " + current_->name +
                       " is used");
  }
}

bool Localization::setLanguage(std::string_view code) {
  const LanguageTable* chosen = set_ ? set_->find(code) : nullptr;
  // Leaves before anything is changed, so a bad code reaches neither the preferences nor the
  // screen.
  if (!chosen) {
    scene().log().error("localization: there is no language \"" + std::string(code) + "\" with a table in " +
                        std::string(kLanguagesFile) + "; the language stays " +
                        (current_ ? current_->name : std::string("unset")));
    return false;
  }
  // Has to come before refreshAll(), because the buttons compare their code with the current
  // language to show their marks.
  current_ = chosen;
  if (Engine* engine = scene().engine()) {
    engine->prefs().setString(kPrefKey, chosen->code);
    engine->prefs().save();
  }
  refreshAll();
  return true;
}

std::string Localization::text(std::string_view id) {
  if (current_) {
    if (auto it = current_->strings.find(id); it != current_->strings.end()) return it->second;
    // The line break keeps code and id apart in the key, as in "de", break, "menu.play", so each
    // language reports the same missing id once.
    std::string key = current_->code + "\n" + std::string(id);
    if (set_->missingLogged.insert(key).second)
      scene().log().error("localization: " + current_->source + " has no string for \"" + std::string(id) +
                          "\"; the id is shown");
  }
  return std::string(id);
}

std::string Localization::text(std::string_view id,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> fill) {
  // Each pair replaces the first match only, in the order given: "{n} of {m}" with 3 and 5 becomes
  // "3 of {m}", then "3 of 5". A placeholder that is not found is skipped.
  std::string s = text(id);
  for (const auto& [what, with] : fill)
    if (std::size_t at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

void Localization::follow(LocalizedText& text) { addOnce(texts_, text); }
void Localization::unfollow(LocalizedText& text) { remove(texts_, text); }
void Localization::follow(LanguageButton& button) { addOnce(buttons_, button); }
void Localization::unfollow(LanguageButton& button) { remove(buttons_, button); }

void Localization::refreshAll() {
  // Refreshing changes no list, but walk copies all the same.
  for (const Ref<LocalizedText>& t : std::vector(texts_))
    if (LocalizedText* text = t.get()) text->refresh();
  for (const Ref<LanguageButton>& b : std::vector(buttons_))
    if (LanguageButton* button = b.get()) button->refresh();
}

Localization& localization(Scene& scene) { return scene.system<Localization>(); }

}  // namespace vl
