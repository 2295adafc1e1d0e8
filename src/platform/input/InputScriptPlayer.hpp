#pragma once
// Plays an input script into the input layer, one frame at a time, and hands
// the runner the component calls due on each frame.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"

namespace vl {

/// Applies a parsed script to an input layer frame by frame.
///
/// The script owns every key, platform axis, platform button, gamepad button
/// and gamepad stick it names: on each frame those are set as the script
/// says and let go (or centred) where it says nothing. Gamepad lines go in
/// as the window's gamepad events do, touches as its touch events. On-screen
/// reports go through the report channel; joystick and look-pad values are
/// read back with joystick() and look().
class InputScriptPlayer {
 public:
  /// Resolves the script's names in input, which must outlive the player.
  InputScriptPlayer(InputScript script, Input& input);

  /// Applies the frame; call it for every frame in order, right after
  /// input.beginFrame(frame). Returns the calls due on the frame.
  std::span<const ScriptCall> apply(std::uint64_t frame);

  /// The on-screen joystick value of the last applied frame, if a line set one.
  std::optional<Vec2> joystick() const { return joystick_; }
  /// The touch-look pad movement of the last applied frame, if a line set one.
  std::optional<Vec2> look() const { return look_; }

  const InputScript& script() const { return script_; }

 private:
  InputScript script_;
  Input& input_;
  /// Per input line: its resolved name, and its slot among the owned keys,
  /// axes or buttons.
  std::vector<InputName> names_;
  std::vector<std::size_t> slots_;
  std::vector<Key> keys_;
  std::vector<InputName> axes_;
  std::vector<InputName> buttons_;
  std::vector<PadButton> padButtons_;
  std::vector<PadAxis> sticks_;
  // State wanted on the frame being applied, one per owned key, axis, button.
  struct Wanted {
    bool held = false;
    bool pressed = false;
    std::optional<float> axis;
  };
  std::vector<Wanted> wantedKeys_, wantedAxes_, wantedButtons_, wantedPadButtons_;
  std::vector<std::optional<Vec2>> wantedSticks_;
  /// Where each touch id was last put, for its lift.
  std::array<Vec2, kMaxScriptTouchId + 1> touchAt_{};
  std::optional<Vec2> joystick_;
  std::optional<Vec2> look_;
};

}  // namespace vl
