#pragma once
// A button: a press that ends on it clicks it. Its look is the image on its
// object (darkened while pressed, faded while not interactable) and the
// labels under it.

#include <vector>

#include "platform/ui/UiControl.hpp"

namespace vl {

/// A button.
class Button : public UiControl {
 public:
  /// The calls a click makes, in order, each with its fixed argument (a
  /// binding without one gets nothing). Default none.
  std::vector<CallBinding> onClick;

  /// Clicks the button as a press would (when it is interactable).
  void Click();
  /// Presses on it that have not ended yet.
  int pressCount() const { return presses_; }

  void onDisable() override { presses_ = 0; }
  static void reflect(TypeBuilder<Button>& t);

 protected:
  void pressBegan(const UiPress& press, const ScreenRect& rect) override;
  void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) override;

 private:
  int presses_ = 0;
};

}  // namespace vl
