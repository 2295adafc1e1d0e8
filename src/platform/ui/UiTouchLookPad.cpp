/*
 * Passes the presses that land on the element through a press feed to the input layer's look pad,
 * which turns them into movement once per routing pass, in routeEnd().
 */
#include "platform/ui/UiTouchLookPad.hpp"

namespace vl {

void UiTouchLookPad::placed(const ScreenRect& rect) { pad_.setDef({.area = rect}); }

void UiTouchLookPad::routeEnd() { pad_.update(feed_.input()); }

void UiTouchLookPad::pressBegan(const UiPress& press, const ScreenRect&) {
  // Checked only at the start: a press already held still gets its moves and its end.
  if (interactable) feed_.began(press);
}

void UiTouchLookPad::pressMoved(const UiPress& press, const ScreenRect&) { feed_.moved(press); }

void UiTouchLookPad::pressEnded(const UiPress& press, const ScreenRect&, bool) { feed_.ended(press); }

void UiTouchLookPad::onDisable() {
  // A hidden pad turns the view no further.
  feed_.beginPass();
  feed_.releaseAll();
  pad_.update(feed_.input());
}

void UiTouchLookPad::reflect(TypeBuilder<UiTouchLookPad>& t) {
  t.inherit<UiControl>().property("delta", &UiTouchLookPad::delta);
}

}  // namespace vl
