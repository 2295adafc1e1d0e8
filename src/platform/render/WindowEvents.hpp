#pragma once
// What the window reports: keys, mouse, touch, gamepads, resizing and quitting,
// as plain calls on an EventSink. No SDL type appears here; the input layer
// bridges these calls to its own names.

#include <cstdint>

namespace vl {

/// A physical key, by position on a US layout. The values are USB HID usage
/// codes, which are also SDL's scancodes, so a key that is not named here still
/// arrives with its code (cast the number to KeyCode).
enum class KeyCode : std::uint16_t {
  Unknown = 0,
  A = 4,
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
  Num1 = 30,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Num0,
  Return = 40,
  Escape = 41,
  Backspace = 42,
  Tab = 43,
  Space = 44,
  Minus = 45,
  Equals = 46,
  LeftBracket = 47,
  RightBracket = 48,
  Backslash = 49,
  Semicolon = 51,
  Apostrophe = 52,
  Grave = 53,
  Comma = 54,
  Period = 55,
  Slash = 56,
  CapsLock = 57,
  F1 = 58,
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
  PrintScreen = 70,
  ScrollLock = 71,
  Pause = 72,
  Insert = 73,
  Home = 74,
  PageUp = 75,
  Delete = 76,
  End = 77,
  PageDown = 78,
  Right = 79,
  Left = 80,
  Down = 81,
  Up = 82,
  LeftCtrl = 224,
  LeftShift = 225,
  LeftAlt = 226,
  LeftSuper = 227,
  RightCtrl = 228,
  RightShift = 229,
  RightAlt = 230,
  RightSuper = 231,
  /// The phone's back button.
  Back = 270,
};

/// A mouse button.
enum class MouseButton : std::uint8_t { Left = 1, Middle, Right, X1, X2 };

/// The stage of one finger's contact.
enum class TouchPhase : std::uint8_t { Began, Moved, Ended };

/// A gamepad axis. Sticks report −1…1 with right and up positive; triggers 0…1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

/// A gamepad button, by position on an Xbox-style pad (South is "A").
enum class GamepadButton : std::uint8_t {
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
};

/// Touch id under which the mouse reports when mouse-as-touch is on.
inline constexpr std::int64_t kMouseTouchId = -1;

/// Receives the window's events from Window::pollEvents. Every call has an
/// empty default, so a sink overrides only what it needs. Positions are in
/// window coordinates (points, origin top left, y down); on a high-DPI screen
/// multiply by Window::pixelRatio() for pixels.
class EventSink {
 public:
  virtual ~EventSink() = default;
  /// A key went down or up. Auto-repeat is not reported.
  virtual void onKey(KeyCode /*key*/, bool /*down*/) {}
  /// The mouse moved by (dx, dy) to (x, y). In relative mode (x, y) stay put
  /// and only the deltas count.
  virtual void onMouseMotion(float /*dx*/, float /*dy*/, float /*x*/, float /*y*/) {}
  virtual void onMouseButton(MouseButton /*button*/, bool /*down*/, float /*x*/, float /*y*/) {}
  /// Wheel steps; positive y is away from the user.
  virtual void onMouseWheel(float /*dx*/, float /*dy*/) {}
  /// A finger touched, moved or lifted. Ids are stable while the finger is
  /// down; the mouse uses kMouseTouchId when mouse-as-touch is on.
  virtual void onTouch(std::int64_t /*id*/, TouchPhase /*phase*/, float /*x*/, float /*y*/) {}
  /// An axis of any connected gamepad changed.
  virtual void onGamepadAxis(GamepadAxis /*axis*/, float /*value*/) {}
  virtual void onGamepadButton(GamepadButton /*button*/, bool /*down*/) {}
  /// A gamepad was plugged in or removed; count is how many are open now.
  virtual void onGamepadConnected(bool /*connected*/, int /*count*/) {}
  /// The drawable changed size, in pixels.
  virtual void onResize(int /*width*/, int /*height*/) {}
  /// The window gained or lost keyboard focus (a phone app went to the background).
  virtual void onFocus(bool /*focused*/) {}
  /// The user closed the window or the system asked the app to quit.
  virtual void onQuit() {}
};

}  // namespace vl
