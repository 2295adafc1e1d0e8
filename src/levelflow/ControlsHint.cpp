/*
 * Adds up frame time and picks which of three hint objects is visible from that time and the
 * current input device.
 */
#include "levelflow/ControlsHint.hpp"

#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"

namespace vl {

void ControlsHint::start() { show(); }

void ControlsHint::update() {
  // The show() call that set over_ also hid all three objects, so later frames have nothing left
  // to do.
  if (over_) return;
  shownFor_ += time().deltaTime();
  show();
}

void ControlsHint::show() {
  // With seconds at 0 this already holds in start(), and no hint appears.
  over_ = shownFor_ >= seconds;
  const InputDevice device = engine().input().device();
  setShown(keys, !over_ && device == InputDevice::KeyboardMouse);
  setShown(gamepad, !over_ && device == InputDevice::Gamepad);
  setShown(touch, !over_ && device == InputDevice::Touch);
}

void ControlsHint::reflect(TypeBuilder<ControlsHint>& t) {
  t.field("keys", &ControlsHint::keys)
      .field("gamepad", &ControlsHint::gamepad)
      .field("touch", &ControlsHint::touch)
      .field("seconds", &ControlsHint::seconds)
      .property("shownFor", &ControlsHint::shownFor);
}

}  // namespace vl
