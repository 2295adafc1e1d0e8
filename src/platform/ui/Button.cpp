/*
 * Counts the presses on a button and fires its calls when one ends over it.
 */
#include "platform/ui/Button.hpp"

namespace vl {

void Button::Click() {
  if (interactable && isActiveAndEnabled()) fire("onClick", onClick, Value());
}

void Button::pressBegan(const UiPress&, const ScreenRect&) { ++presses_; }

void Button::pressEnded(const UiPress&, const ScreenRect&, bool over) {
  // onDisable zeroes the count, so a press ending after that must not take it below zero.
  if (presses_ > 0) --presses_;
  if (over) Click();
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.inherit<UiControl>().field("onClick", &Button::onClick).op("Click", &Button::Click);
}

}  // namespace vl
