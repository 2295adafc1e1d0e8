/*
 * Follows one press, touch or left mouse button, from the moment it lands in an area until it
 * ends. The area matters only at the start, so a captured press may wander outside it. A press
 * reports Began once, Held while it lasts and Ended once.
 */
#include "platform/input/PointerCapture.hpp"

namespace vl {

PointerCapture::State PointerCapture::update(const Input& input, const ScreenRect& area) {
  if (active_) {
    bool held;
    if (mouse_) {
      position_ = input.mousePosition();
      held = input.mouseButtonHeld(Mouse::Left);
    } else {
      // Looked up by id on each update, as the index is only good for the current pointer list.
      int i = input.pointerIndex(id_);
      // A touch that vanished without an up phase (focus lost) has ended too.
      if (i < 0) {
        active_ = false;
        return State::Ended;
      }
      const Pointer& p = input.pointers()[std::size_t(i)];
      position_ = p.position;
      held = p.phase != PointerPhase::Up;
    }
    if (held) return State::Held;
    active_ = false;
    return State::Ended;
  }

  for (const Pointer& p : input.pointers()) {
    if (p.phase == PointerPhase::Down && area.contains(p.position)) {
      active_ = true;
      mouse_ = false;
      id_ = p.id;
      position_ = p.position;
      return State::Began;
    }
  }
  // Reached only when no touch began in the area, so touches take precedence over the mouse.
  if (input.mouseButtonDown(Mouse::Left) && area.contains(input.mousePosition())) {
    active_ = true;
    mouse_ = true;
    position_ = input.mousePosition();
    return State::Began;
  }
  return State::Idle;
}

}  // namespace vl
