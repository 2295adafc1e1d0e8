#pragma once
// The player's keys and gamepad buttons for moving, jumping, crouching and
// the pause menu. A change that would give one key or button two actions is
// refused with a message saying which; every accepted change is in force at
// once and stored, and the component applies the stored set when it starts.

#include <string>

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

namespace vl {

class UiText;

class RemapSettings : public Component {
 public:
  /// Shows the latest refusal ("" after an accepted change); optional.
  Ref<UiText> messageText;

  /// "" when accepted and stored, else the refusal, also shown.
  std::string RebindKey(GameAction action, Key key);
  std::string RebindPadButton(GameAction action, PadButton button);
  /// Every key and button back to the game's own, stored.
  void SetDefault_AllBindings();
  /// The latest refusal, "" after an accepted change.
  const std::string& message() const { return message_; }

  void start() override;
  static void reflect(TypeBuilder<RemapSettings>& t);

 private:
  std::string answer(std::string problem);
  void store();

  std::string message_;
};

/// The preference keys of an action's key and gamepad button
/// ("controlsKey_Jump", "controlsPad_Jump").
std::string remapKeyPref(GameAction action);
std::string remapPadPref(GameAction action);

}  // namespace vl
