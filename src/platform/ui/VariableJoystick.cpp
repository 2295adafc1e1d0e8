/*
 * Drives the input layer's joystick from the presses that land on this element. Layout calls
 * placed(), which hands over the rectangle and settings; each routing pass then opens the feed,
 * records presses in it and updates the joystick from it in routeEnd().
 */
#include "platform/ui/VariableJoystick.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

void VariableJoystick::placed(const ScreenRect& rect) {
  Vec2 size = rect.max - rect.min;
  // Half the shorter side times handleRange: a 200 × 150 rectangle with handleRange 1 gives a
  // travel of 75.
  float r = handleRange * 0.5f * std::min(size.x, size.y);
  // An empty or collapsed rectangle still needs a travel above 0.
  radius_ = std::isfinite(r) && r > 0.f ? r : 1.f;
  // The settings are copied here, so a change to deadZone or floating takes effect at the next
  // placed().
  joystick_.setDef(
      {.area = rect, .radius = radius_, .deadZone = deadZone, .snapX = snapX, .snapY = snapY, .floating = floating});
}

void VariableJoystick::routeEnd() { joystick_.update(feed_.input()); }

void VariableJoystick::pressBegan(const UiPress& press, const ScreenRect&) {
  if (interactable) feed_.began(press);
}

void VariableJoystick::pressMoved(const UiPress& press, const ScreenRect&) { feed_.moved(press); }

void VariableJoystick::pressEnded(const UiPress& press, const ScreenRect&, bool) { feed_.ended(press); }

void VariableJoystick::onDisable() {
  // A hidden joystick lets go at once: the player must not keep running.
  feed_.beginPass();
  feed_.releaseAll();
  // Updating after the release lets the joystick see it now, without waiting for a routeEnd().
  joystick_.update(feed_.input());
}

void VariableJoystick::reflect(TypeBuilder<VariableJoystick>& t) {
  t.inherit<UiControl>()
      .field("deadZone", &VariableJoystick::deadZone)
      .range(Range::between(0, 1))
      .field("snapX", &VariableJoystick::snapX)
      .field("snapY", &VariableJoystick::snapY)
      .field("handleRange", &VariableJoystick::handleRange)
      .range(Range::above(0).orElse(1))
      .field("floating", &VariableJoystick::floating)
      .field("baseColor", &VariableJoystick::baseColor)
      .field("handleColor", &VariableJoystick::handleColor)
      .property("Horizontal", &VariableJoystick::horizontal)
      .property("Vertical", &VariableJoystick::vertical);
}

}  // namespace vl
