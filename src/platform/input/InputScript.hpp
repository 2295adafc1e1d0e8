#pragma once
// Input scripts drive headless runs: a line-based text of held axes and
// buttons, presses, keys, gamepad buttons and sticks, touches at window
// positions, on-screen control values and calls of component operations,
// each on a frame or over a range of frames. docs/input-script.md describes
// the format.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/InputCodes.hpp"

namespace vl {

/// Highest frame number a script may name.
inline constexpr std::uint64_t kMaxScriptFrame = 10'000'000;
/// Highest touch id a script may use.
inline constexpr std::uint32_t kMaxScriptTouchId = 99;
/// Smallest and largest screen side a script may name, window pixels.
inline constexpr int kMinScriptScreen = 64;
inline constexpr int kMaxScriptScreen = 16384;
/// Longest line a script may have, in bytes.
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
/// Largest script file loadInputScript() reads, in bytes.
inline constexpr std::uintmax_t kMaxScriptFileBytes = 16u << 20;

/// What one input line of a script does on each frame it covers.
enum class ScriptAction : std::uint8_t {
  HoldAxis,     ///< `hold <axis> <value>`: the platform value of the axis
  HoldButton,   ///< `hold button <name>`: the platform button is held
  PressButton,  ///< `press <name> at <f>`: the platform button is pressed
  HoldKey,      ///< `key <Key> frames <a>-<b>`: the key is held
  PressKey,     ///< `key <Key> at <f>`: the key is pressed
  Joystick,     ///< `joystick <x> <y>`: the on-screen joystick's value
  Look,         ///< `look <dx> <dy>`: the touch-look pad's movement, pixels
  ReportDown,   ///< `report press <name> at <f>`: an on-screen press report
  ReportHeld,   ///< `report hold <name>`: an on-screen held report
  ReportAxis,   ///< `report axis <name> <value> at <f>`: an on-screen axis value
  HoldPad,      ///< `pad button <Button> frames <a>-<b>`: the gamepad button is held
  PressPad,     ///< `pad button <Button> at <f>`: the gamepad button is pressed
  PadStick,     ///< `pad stick left|right <x> <y>`: the gamepad stick is pushed
};

/// One input line of a script.
struct ScriptInput {
  /// What the line does.
  ScriptAction action = ScriptAction::HoldAxis;
  /// The axis or button name (empty for keys, joystick and look).
  std::string name{};
  /// The key of HoldKey and PressKey.
  Key key = Key::Space;
  /// The gamepad button of HoldPad and PressPad.
  PadButton padButton = PadButton::South;
  /// PadStick: the stick's horizontal axis (LeftX or RightX); its vertical one follows it.
  PadAxis stick = PadAxis::LeftX;
  /// Axis value in x; joystick value, look movement or stick push in x and y.
  Vec2 value{0.f};
  /// First and last frame the line covers, both included.
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  /// Line number in the script, from 1.
  int line = 0;
};

/// What a touch line does.
enum class TouchAction : std::uint8_t {
  Down,  ///< `touch <id> down <x> <y> at <f>`: the touch begins there
  Move,  ///< `touch <id> move <x> <y> at <f>`: the touch is there now
  Up,    ///< `touch <id> up at <f>`: the touch leaves the screen where it was
  Drag,  ///< `drag <id> <x1> <y1> <x2> <y2> frames <a>-<b>`: down at the first point on a,
         ///< along the line to the second on b, lifted on b + 1
};

/// One touch line of a script, in window pixels of the script's screen.
struct ScriptTouch {
  TouchAction action = TouchAction::Down;
  /// The touch's id, the same on all the lines of one touch.
  std::uint32_t id = 0;
  /// Where the touch is (Down, Move), or where a drag starts.
  Vec2 from{0.f};
  /// Where a drag ends.
  Vec2 to{0.f};
  /// The frame of the line; a drag's first and last frame (it lifts on last + 1).
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  /// Line number in the script, from 1.
  int line = 0;

  /// The touch's place on a frame the line covers.
  Vec2 positionAt(std::uint64_t frame) const;
};

/// The window size a script's touches are written for: `screen <width> <height>`.
struct ScriptScreen {
  int width = 0;
  int height = 0;
  int line = 0;
};

/// An argument naming an object by its path from the scene root, "/Menu/Panel".
struct ObjectPath {
  std::string path{};
  friend bool operator==(const ObjectPath&, const ObjectPath&) = default;
};

/// The optional argument of a call: none, a string, a number, a bool or an object.
using CallArgument = std::variant<std::monostate, std::string, double, bool, ObjectPath>;

/// A component operation the runner invokes on a frame.
struct ScriptCall {
  /// The frame the call is due on.
  std::uint64_t frame = 0;
  /// Path of the object from the scene root, "/PauseCanvas/PauseButton".
  std::string objectPath{};
  /// Component type on that object, "PauseController".
  std::string component{};
  /// Operation of the component, "onPauseButtonClick".
  std::string operation{};
  /// The argument passed, if any.
  CallArgument argument{};
  /// Line number in the script, from 1.
  int line = 0;
};

/// A parsed script.
struct InputScript {
  /// The name the script was parsed under, for messages.
  std::string fileName{};
  /// Input lines in the order they appear.
  std::vector<ScriptInput> inputs{};
  /// Calls by frame, lines of the same frame in the order they appear.
  std::vector<ScriptCall> calls{};
  /// Touch lines by first frame, lines of the same frame in the order they appear.
  std::vector<ScriptTouch> touches{};
  /// The screen the touches are written for; a script with touches has one.
  std::optional<ScriptScreen> screen{};

  /// The last frame any line covers; 0 for an empty script.
  std::uint64_t lastFrame() const;
};

/// The script, or a message "file:line: expected …, got …".
struct InputScriptParse {
  std::optional<InputScript> script{};
  std::string error{};
};

/// Parses script text; fileName appears in messages.
InputScriptParse parseInputScript(std::string_view text, std::string_view fileName);
/// Reads and parses a script file.
InputScriptParse loadInputScript(const std::filesystem::path& file);

}  // namespace vl
