#pragma once
// What of the player's input reaches the game while a best run watched from
// the pause menu plays: only the keys and gamepad buttons of the pause and
// the restart (so the player can stop it), and touches (the on-screen pause
// button). Closing the gate lets go of everything else held, so that nothing
// stays pressed for the watched run.

#include "platform/input/Input.hpp"

namespace vl {

class LiveInputGate {
 public:
  explicit LiveInputGate(Input& input) : input_(input) {}

  bool open() const { return open_; }
  /// Open: everything passes. Closed: what passes() says.
  void setOpen(bool on);

  /// The key or button reaches the input layer now.
  bool passes(Key key) const;
  bool passes(PadButton button) const;
  /// Mouse movement, mouse buttons and stick axes reach it now.
  bool passesPointer() const { return open_; }

 private:
  bool stops(Key key) const;
  bool stops(PadButton button) const;

  Input& input_;
  bool open_ = true;
};

}  // namespace vl
