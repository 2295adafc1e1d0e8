/*
 * Filters keys and buttons while the gate is closed, letting through the ones bound to pause and
 * restart. The bindings are looked up on each call, so a rebinding takes effect at once.
 */
#include "LiveInputGate.hpp"

namespace vl {

bool LiveInputGate::stops(Key key) const {
  const ActionBindings& b = input_.actionBindings();
  return key != b.key(GameAction::Pause) && key != b.key(GameAction::Restart);
}

bool LiveInputGate::stops(PadButton button) const {
  const ActionBindings& b = input_.actionBindings();
  return button != b.padButton(GameAction::Pause) && button != b.padButton(GameAction::Restart);
}

bool LiveInputGate::passes(Key key) const { return open_ || !stops(key); }
bool LiveInputGate::passes(PadButton button) const { return open_ || !stops(button); }

// A repeated close returns early and releases nothing again. On a real close, pause and restart
// keep their held state, while mouse buttons and axes are cleared without exception.
void LiveInputGate::setOpen(bool on) {
  if (on == open_) return;
  open_ = on;
  if (on) return;
  for (int k = 0; k < int(Key::Count); ++k)
    if (input_.keyHeld(Key(k)) && stops(Key(k))) input_.setKey(Key(k), false);
  for (int b = 0; b < int(Mouse::Count); ++b) input_.setMouseButton(Mouse(b), false);
  for (int a = 0; a < int(PadAxis::Count); ++a) input_.setGamepadAxis(PadAxis(a), 0.f);
  for (int b = 0; b < int(PadButton::Count); ++b)
    if (stops(PadButton(b))) input_.setGamepadButton(PadButton(b), false);
}

}  // namespace vl
