/*
 * Ties a language control to the scene's Localization. While enabled it is on that system's list,
 * so a language change made anywhere calls refresh() on it. Select() only asks for the change;
 * label and mark are updated through that same call.
 */
#include "platform/packages/LanguageButton.hpp"

#include "platform/core/Object.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

void LanguageButton::onEnable() {
  localization(scene()).follow(*this);
  // Changes made while the control was disabled did not reach it, so it catches up here.
  refresh();
}

void LanguageButton::onDisable() { localization(scene()).unfollow(*this); }

void LanguageButton::Select() { localization(scene()).setLanguage(language); }

// Names come from the whole list, loaded or not, so a language whose table failed still shows its
// name. A code that is not listed leaves the label as it was.
void LanguageButton::refresh() {
  Localization& l = localization(scene());
  if (UiText* text = label.get())
    if (const LanguageSet* set = l.languages())
      for (const LanguageTable& table : set->languages)
        if (table.code == language) text->text = table.name;
  if (Object* mark = selectedMark.get()) mark->setActive(l.languageCode() == language);
}

void LanguageButton::checkLanguage(std::vector<FieldProblem>& out) const {
  std::string error;
  Asset<LanguageSet> set = scene().assets().load<LanguageSet>(Localization::kLanguagesFile, error);
  if (!set) return;
  // Collected for the message only: after en and de it holds "en", "de".
  std::string codes;
  for (const LanguageTable& l : set->languages) {
    if (l.code == language) return;
    codes += (codes.empty() ? "\"" : ", \"") + l.code + "\"";
  }
  out.push_back({"language", "\"" + language + "\" is not in " + std::string(Localization::kLanguagesFile) +
                                 " (the codes are " + codes + ")"});
}

void LanguageButton::reflect(TypeBuilder<LanguageButton>& t) {
  using C = LanguageButton;
  t.field("language", &C::language)
      .field("label", &C::label)
      .field("selectedMark", &C::selectedMark)
      .op("Select", &C::Select)
      .check(&C::checkLanguage);
}

}  // namespace vl
