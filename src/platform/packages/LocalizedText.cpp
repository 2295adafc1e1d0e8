/*
 * Keeps the label on the same object showing the string for textId. Enabling finds the UiText,
 * follows the scene's localization and writes the string; disabling stops following. reflect
 * declares the need for a UiText and hooks up checkId, which looks the id up in the loaded
 * language tables.
 */
#include "platform/packages/LocalizedText.hpp"

#include "platform/core/Object.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

void LocalizedText::onEnable() {
  if (!label_) label_ = object().getComponent<UiText>();
  localization(scene()).follow(*this);
  // Changes of language made while this was disabled were not followed, so the text is written
  // afresh here.
  refresh();
}

void LocalizedText::onDisable() { localization(scene()).unfollow(*this); }

void LocalizedText::refresh() {
  if (UiText* text = label_.get()) text->text = localization(scene()).text(textId);
}

void LocalizedText::checkId(std::vector<FieldProblem>& out) const {
  if (textId.empty()) {
    out.push_back({"textId", "is empty: give the id of a string of the tables in localization/"});
    return;
  }
  std::string error;
  Asset<LanguageSet> set = scene().assets().load<LanguageSet>(Localization::kLanguagesFile, error);
  if (!set) return;  // the list's own fault is told once, by the language check
  std::string lacking;
  for (const LanguageTable& l : set->languages)
    if (l.loaded && !l.strings.contains(textId)) lacking += (lacking.empty() ? "" : ", ") + l.source;
  if (!lacking.empty()) out.push_back({"textId", "\"" + textId + "\" is missing in " + lacking + " (add it there)"});
}

void LocalizedText::reflect(TypeBuilder<LocalizedText>& t) {
  t.needs<UiText>().field("textId", &LocalizedText::textId).check(&LocalizedText::checkId);
}

}  // namespace vl
