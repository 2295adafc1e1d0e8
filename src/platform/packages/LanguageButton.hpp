#pragma once
// A language control of the language carousel: Select() makes its language
// the one in force (stored by the localisation package). Its label shows the
// language's own name from the language list, and its mark is shown while
// its language is the one in force.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class UiText;

class LanguageButton : public Component {
 public:
  /// The code of the language chosen ("de"), as the language list has it.
  std::string language;
  /// Shows the language's own name ("Deutsch"); optional.
  Ref<UiText> label;
  /// Shown while this language is in force, hidden otherwise; optional.
  Ref<Object> selectedMark;

  /// Makes this control's language the one in force.
  void Select();
  /// Puts the name on the label and shows or hides the mark.
  void refresh();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<LanguageButton>& t);

 private:
  void checkLanguage(std::vector<FieldProblem>& out) const;
};

}  // namespace vl
