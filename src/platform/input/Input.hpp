#pragma once
// The input layer: the platform's keyboard, mouse, gamepad and touch state,
// named axes and buttons over it, and the report channel through which the
// on-screen controls feed the same names.
//
// The window code (or a script in headless runs) fills the platform state:
// beginFrame() once at the start of every frame, then the setters for what
// happened since the previous frame. Game code asks by name during the frame.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/InputCodes.hpp"

namespace vl {

/// A named axis or button, resolved once with Input::name(); cheap to copy.
struct InputName {
  static constexpr std::uint16_t kNone = 0xffff;
  /// Index into the layer's name table; kNone for a handle never resolved.
  std::uint16_t id = kNone;

  bool valid() const { return id != kNone; }
  friend bool operator==(InputName, InputName) = default;
};

/// Identifies one touch for as long as it stays on the screen.
using PointerId = std::int64_t;

/// Where a touch is in its life during the current frame.
enum class PointerPhase : std::uint8_t {
  Down,  ///< touched the screen in this frame
  Held,  ///< on the screen since an earlier frame
  Up,    ///< left the screen in this frame; dropped from the list at the next frame
};

/// One touch of the current touch list.
struct Pointer {
  /// The platform's id of the touch.
  PointerId id = 0;
  /// Window pixels, origin top left, y growing downward.
  Vec2 position{0.f};
  /// Down, held or up in this frame.
  PointerPhase phase = PointerPhase::Down;
};

/// An axis-aligned rectangle in window pixels (y growing downward).
struct ScreenRect {
  /// Top-left corner, inside the rectangle.
  Vec2 min{0.f};
  /// Bottom-right corner, just outside the rectangle.
  Vec2 max{0.f};

  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
};

/// What the player is playing with: the on-screen controls and the look
/// follow it.
enum class InputDevice : std::uint8_t {
  KeyboardMouse,  ///< keys or the mouse
  Gamepad,        ///< a gamepad's buttons or sticks
  Touch,          ///< the touch screen (touches made by the mouse do not count)
};

/// One source of a named axis's platform value.
struct AxisSource {
  enum class Kind : std::uint8_t {
    Keys,       ///< −1 while `negative` is held, +1 while `positive` is, 0 for both or neither
    Stick,      ///< gamepad axis (after the dead zone) × scale
    StickRate,  ///< gamepad axis (after the dead zone) × scale × frame seconds
    MouseX,     ///< mouse movement of the frame, pixels right × scale
    MouseY,     ///< mouse movement of the frame, pixels up × scale
  };
  /// What the value is read from.
  Kind kind = Kind::Keys;
  /// Keys: the key that gives −1.
  Key negative = Key::A;
  /// Keys: the key that gives +1.
  Key positive = Key::D;
  /// Stick and StickRate: the gamepad axis.
  PadAxis stick = PadAxis::LeftX;
  /// Stick: factor; StickRate: units per second at full deflection; MouseX/Y: units per pixel.
  float scale = 1.f;

  static AxisSource keys(Key negative, Key positive) {
    return {.kind = Kind::Keys, .negative = negative, .positive = positive};
  }
  static AxisSource gamepad(PadAxis axis, float scale = 1.f) {
    return {.kind = Kind::Stick, .stick = axis, .scale = scale};
  }
  static AxisSource gamepadRate(PadAxis axis, float perSecond) {
    return {.kind = Kind::StickRate, .stick = axis, .scale = perSecond};
  }
  static AxisSource mouseX(float perPixel) { return {.kind = Kind::MouseX, .scale = perPixel}; }
  static AxisSource mouseY(float perPixel) { return {.kind = Kind::MouseY, .scale = perPixel}; }
};

/// What the player can move to other keys and gamepad buttons.
enum class GameAction : std::uint8_t {
  MoveForward,
  MoveBack,
  MoveLeft,
  MoveRight,
  Jump,
  Crouch,
  Pause,
  Restart,
  Count
};
inline constexpr std::size_t kGameActions = std::size_t(GameAction::Count);

/// The stored and shown name of an action: "MoveForward", "Jump", "Pause".
std::string_view actionName(GameAction action);

/// The keyboard key and gamepad button of each action. The arrow keys move
/// and LeftCtrl crouches besides these, whatever the player chooses; the
/// left stick moves, so the moves have no gamepad button.
struct ActionBindings {
  std::array<Key, kGameActions> keys{Key::W, Key::S, Key::A, Key::D, Key::Space, Key::C, Key::Escape, Key::R};
  std::array<std::optional<PadButton>, kGameActions> pad{std::nullopt,     std::nullopt,     std::nullopt,
                                                         std::nullopt,     PadButton::South, PadButton::East,
                                                         PadButton::Start, PadButton::Back};

  Key key(GameAction a) const { return keys[std::size_t(a)]; }
  std::optional<PadButton> padButton(GameAction a) const { return pad[std::size_t(a)]; }
  /// "" when every key and button serves one action only, else what clashes
  /// ("\"Space\" is already bound to Jump"), naming the action other than
  /// `changed` when that one is in the clash.
  std::string conflict(GameAction changed = GameAction::Count) const;
  friend bool operator==(const ActionBindings&, const ActionBindings&) = default;
};

/// What ended a wait for the next press (Input::captureNextPress): a key or
/// a gamepad button, or neither when a mouse button or a touch ended it.
struct CapturedPress {
  std::optional<Key> key;
  std::optional<PadButton> button;
};

/// How the layer is set up when it is made.
struct InputDef {
  /// Bind the game's names ("Horizontal", "Vertical", "Mouse X", "Mouse Y",
  /// "Jump", "Crouch", "Cancel", "Pause", "Restart") to their default sources.
  bool defaultBindings = true;
  /// "Mouse X" and "Mouse Y" units per pixel of mouse movement. With the
  /// look's sensitivity of 0.2 degrees per unit, 0.35 turns the view 0.07° a
  /// pixel: a full turn in about 5,100 pixels, as desktop games feel.
  float mouseSensitivity = 0.35f;
  /// "Mouse X" and "Mouse Y" units per second with the right stick fully
  /// pushed: with the look's 0.2 degrees per unit, 160° a second, a half turn
  /// in a little over a second.
  float stickLookRate = 800.f;
  /// The right stick's response: its push past the dead zone (0…1) is raised
  /// to this power before the rate, so a small push aims finely and a full
  /// push still turns at the whole rate. 1 is a straight line.
  float stickLookCurve = 2.f;
  /// Fraction of a stick's push (the length of its two axes together) read
  /// as 0; the rest is rescaled to 0…1 and held inside the unit circle, so a
  /// diagonal loses no more than a straight push. A trigger's own travel.
  float stickDeadZone = 0.15f;
};

/// The input layer; one per engine, reached through it.
class Input {
 public:
  explicit Input(InputDef def = {});

  /// The handle of a name, added on first use. Resolve once and keep it.
  InputName name(std::string_view text);
  /// The text of a resolved name.
  std::string_view nameText(InputName name) const;

  /// Add a source to a named axis; the axis reads its most deflected source.
  void bindAxis(InputName name, AxisSource source);
  /// Add a key, mouse button or gamepad button to a named button.
  void bindButton(InputName name, Key key);
  void bindButton(InputName name, Mouse button);
  void bindButton(InputName name, PadButton button);
  /// Remove every axis source and button binding of a name.
  void clearBindings(InputName name);

  /// The keys and gamepad buttons of the game's actions now.
  const ActionBindings& actionBindings() const { return actions_; }
  /// Binds "Horizontal", "Vertical", "Jump", "Crouch", "Cancel", "Pause" and
  /// "Restart" anew to these keys and buttons (Cancel goes with Pause). A set in which
  /// one key or button would serve two actions is refused: nothing changes
  /// and the message says what clashes; "" when applied.
  std::string setActionBindings(const ActionBindings& bindings, GameAction changed = GameAction::Count);
  /// One action to another key or button, refused likewise on a clash. A
  /// move has no gamepad button: asking for one is refused too.
  std::string rebindKey(GameAction action, Key key);
  std::string rebindPadButton(GameAction action, PadButton button);

  /// Waits for the next press, for choosing a key: the first key or gamepad
  /// button to go down after this is kept and nothing else sees it (no named
  /// button, so a key chosen for the pause does not pause). A mouse button or
  /// a touch going down ends the wait with neither.
  void captureNextPress();
  /// Ends a wait without a press.
  void cancelCapture() { capture_ = Capture::Idle; }
  /// A wait is on and nothing has ended it yet.
  bool capturing() const { return capture_ == Capture::Waiting; }
  /// What ended the wait, handed out once; nothing while still waiting or
  /// with no wait at all.
  std::optional<CapturedPress> takeCapturedPress();

  /// Start a frame: earlier presses and releases, mouse movement and ended
  /// touches are dropped. Frame numbers must grow; frameSeconds is the
  /// unscaled length of the frame (it scales the right stick's look rate).
  void beginFrame(std::uint64_t frame, float frameSeconds = 1.f / 60.f);
  /// The frame given to the last beginFrame().
  std::uint64_t frame() const { return frame_; }

  // The platform side, filled by the window code after beginFrame().

  /// A key went down or up; repeats of the same state are ignored.
  void setKey(Key key, bool down);
  void setMouseButton(Mouse button, bool down);
  /// Mouse movement in window pixels (y growing downward); adds up over the frame.
  void addMouseDelta(float dx, float dy);
  /// The pointer position in window pixels.
  void setMousePosition(Vec2 position);
  /// A gamepad axis value, sticks −1…1 with y positive away from the player.
  void setGamepadAxis(PadAxis axis, float value);
  void setGamepadButton(PadButton button, bool down);
  /// A touch began, moved or ended (window pixels). madeByMouse: the window
  /// turned a mouse press into this touch, which does not make the touch
  /// screen the device in use.
  void pointerDown(PointerId id, Vec2 position, bool madeByMouse = false);
  void pointerMove(PointerId id, Vec2 position);
  void pointerUp(PointerId id, Vec2 position);

  /// The device has a touch screen: until the player uses something else,
  /// the touch screen is the device in use. The window tells at its start.
  void setTouchScreen(bool present) { touchScreen_ = present; }
  bool touchScreen() const { return touchScreen_; }
  /// The device of the latest key, mouse, gamepad or touch input; before
  /// any, the touch screen when there is one, else the keyboard and mouse.
  /// A key press, mouse movement or click, gamepad button or stick pushed
  /// past its dead zone, or a new touch changes it.
  InputDevice device() const {
    return device_ ? *device_ : touchScreen_ ? InputDevice::Touch : InputDevice::KeyboardMouse;
  }
  /// Marks a device as used now (scripts standing in for the on-screen controls).
  void noteDevice(InputDevice device) { device_ = device; }

  // Hooks for scripts and tests: they stand in for the bindings of a name.

  /// The platform value of a named axis, in place of its sources, until cleared.
  void setPlatformAxis(InputName name, float value);
  void clearPlatformAxis(InputName name);
  /// A named button held or let go by a script, with the same press and
  /// release edges as a key.
  void setPlatformButton(InputName name, bool down);

  // The on-screen controls' report channel.

  /// An on-screen control saw the button pressed in this frame (it counts as held too).
  void reportButtonDown(InputName name);
  /// An on-screen control saw the button held in this frame.
  void reportButtonHeld(InputName name);
  /// The on-screen value of an axis; it stays until set again.
  void setAxis(InputName name, float value);
  /// Button reports kept from the frame in which they were made.
  std::size_t onScreenReportCount() const { return reports_.size(); }

  // Queries by name.

  /// The platform value plus the on-screen value of the axis.
  float axis(InputName name) const;
  /// Held in this frame on the platform, or reported so on screen in this frame.
  bool buttonHeld(InputName name) const;
  /// Pressed in this frame on the platform, or reported so on screen in this frame.
  bool buttonDown(InputName name) const;

  float axis(std::string_view text) { return axis(name(text)); }
  bool buttonHeld(std::string_view text) { return buttonHeld(name(text)); }
  bool buttonDown(std::string_view text) { return buttonDown(name(text)); }
  void reportButtonDown(std::string_view text) { reportButtonDown(name(text)); }
  void reportButtonHeld(std::string_view text) { reportButtonHeld(name(text)); }
  void setAxis(std::string_view text, float value) { setAxis(name(text), value); }

  // Raw platform state.

  bool keyHeld(Key key) const { return keys_.held[index(key)]; }
  bool keyDown(Key key) const { return keys_.pressed[index(key)]; }
  bool keyUp(Key key) const { return keys_.released[index(key)]; }
  bool mouseButtonHeld(Mouse b) const { return mouse_.held[index(b)]; }
  bool mouseButtonDown(Mouse b) const { return mouse_.pressed[index(b)]; }
  bool mouseButtonUp(Mouse b) const { return mouse_.released[index(b)]; }
  bool gamepadButtonHeld(PadButton b) const { return pad_.held[index(b)]; }
  bool gamepadButtonDown(PadButton b) const { return pad_.pressed[index(b)]; }
  float gamepadAxis(PadAxis axis) const { return padAxes_[index(axis)]; }
  /// Mouse movement of this frame, window pixels (y growing downward).
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 mousePosition() const { return mousePosition_; }
  /// The current touch list, in the order the touches began.
  std::span<const Pointer> pointers() const { return pointers_; }
  /// The index of a touch in the current list, or −1 when it is not there.
  int pointerIndex(PointerId id) const;

 private:
  /// Held state with this frame's press and release edges.
  template <std::size_t N>
  struct Switches {
    std::bitset<N> held, pressed, released;
    void set(std::size_t i, bool down);
    void newFrame() { pressed.reset(), released.reset(); }
  };

  struct ButtonSource {
    enum class Kind : std::uint8_t { Key, Mouse, Gamepad } kind;
    std::uint8_t code;
  };

  struct Entry {
    std::string text{};
    std::vector<AxisSource> axisSources{};
    std::vector<ButtonSource> buttonSources{};
    std::optional<float> platformAxis{};
    float screenAxis = 0.f;
    bool scriptHeld = false;
    bool scriptPressed = false;
  };

  struct Report {
    std::uint16_t id;
    bool pressed;
  };

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  template <class E>
  static constexpr std::size_t index(E e) {
    return static_cast<std::size_t>(e);
  }

  const Entry& entry(InputName name) const;
  float platformAxis(const Entry& e) const;
  float sourceValue(const AxisSource& s) const;
  /// A gamepad axis after its stick's dead zone, with the stick's push
  /// (0…1) raised to `curve`.
  float deadZoned(PadAxis axis, float curve = 1.f) const;
  bool boundSwitch(const Entry& e, bool pressedEdge) const;
  /// Drops reports made before the current frame.
  void dropStaleReports() const;
  bool reported(InputName name, bool needPress) const;

  void bindActions();
  /// True when a wait for the next press took this press.
  bool captured(std::optional<Key> key, std::optional<PadButton> button);

  InputDef def_;
  ActionBindings actions_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>> byText_;

  std::uint64_t frame_ = 0;
  bool begun_ = false;
  float frameSeconds_ = 1.f / 60.f;

  Switches<std::size_t(Key::Count)> keys_;
  Switches<std::size_t(Mouse::Count)> mouse_;
  Switches<std::size_t(PadButton::Count)> pad_;
  float padAxes_[std::size_t(PadAxis::Count)] = {};
  Vec2 mouseDelta_{0.f};
  Vec2 mousePosition_{0.f};
  std::vector<Pointer> pointers_;
  bool touchScreen_ = false;
  std::optional<InputDevice> device_;
  enum class Capture : std::uint8_t { Idle, Waiting, Ended } capture_ = Capture::Idle;
  CapturedPress captured_;

  // Queries clear stale reports as they find them, hence mutable.
  mutable std::vector<Report> reports_;
  mutable std::uint64_t reportFrame_ = 0;
};

}  // namespace vl
