#pragma once
// A text label that shows the string of its text id in the language in
// force, and follows a change of language at once. It writes the Text on
// its own object whenever it is shown and whenever the language changes
// while it is shown. --validate names an id that some language's table lacks.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class UiText;

class LocalizedText : public Component {
 public:
  /// The id of the string shown, as the tables under assets/localization/ have it ("menu.play").
  std::string textId;

  /// Writes the string of textId into the Text (the id itself when the language lacks it).
  void refresh();

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<LocalizedText>& t);

 private:
  void checkId(std::vector<FieldProblem>& out) const;
  Ref<UiText> label_;
};

}  // namespace vl
