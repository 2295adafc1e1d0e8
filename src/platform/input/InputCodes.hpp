#pragma once
// The platform's input codes: keyboard keys, mouse buttons and gamepad parts.
// The window code translates its own codes into these; scripts name them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vl {

/// A keyboard key, by its position on a US layout.
enum class Key : std::uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// A mouse button.
enum class Mouse : std::uint8_t { Left, Middle, Right, Count };

/// A gamepad button, named by position (South is the lowest face button).
enum class PadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

/// A gamepad axis. Sticks read −1…1 with y positive when pushed away from the
/// player; triggers read 0…1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// The name stored and shown for a gamepad button: "South", "Start", "DpadUp".
std::string_view padButtonName(PadButton button);
/// The button with that name, compared without regard to case; nothing when unknown.
std::optional<PadButton> padButtonFromName(std::string_view name);

/// The name scripts and logs use for a key: "A", "7", "Space", "LeftArrow", "F1".
std::string_view keyName(Key key);
/// The key with that name, compared without regard to case; nothing when unknown.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace vl
