#pragma once
// The player's keys and gamepad buttons for moving, jumping, crouching and
// the pause menu. A change that would give one key or button two actions is
// refused with a message saying which; every accepted change is in force at
// once and stored, and the component applies the stored set when it starts.
// On the keys page a row's key or button, clicked, waits for the next key or
// gamepad button pressed and takes it; a click or touch anywhere ends the
// wait with nothing changed.

#include <string>

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

namespace vl {

class UiText;

/// One row of the keys page: the action and the labels that show its key and
/// gamepad button. The row's buttons call RemapSettings.CaptureKey and
/// CapturePadButton with the action's name.
class RemapRow : public Component {
 public:
  /// The action's name ("Jump", "MoveForward"); scene.
  std::string action;
  /// Shows the action's key; scene.
  Ref<UiText> keyLabel;
  /// Shows the action's gamepad button; optional (the moves have none).
  Ref<UiText> padLabel;

  static void reflect(TypeBuilder<RemapRow>& t);
};

class RemapSettings : public Component {
 public:
  /// Shows the latest refusal ("" after an accepted change); optional.
  Ref<UiText> messageText;
  /// The keys page, with a RemapRow per action under this object; optional.
  Ref<Object> keysPanel;

  /// "" when accepted and stored, else the refusal, also shown.
  std::string RebindKey(GameAction action, Key key);
  std::string RebindPadButton(GameAction action, PadButton button);
  /// Every key and button back to the game's own, stored.
  void SetDefault_AllBindings();
  /// The latest refusal, "" after an accepted change.
  const std::string& message() const { return message_; }

  /// Waits for the next key (or gamepad button) for the named action; its
  /// row says so until one comes. A name no action has is logged.
  void CaptureKey(const std::string& action);
  void CapturePadButton(const std::string& action);
  /// Shows and hides the keys page; hiding it ends a wait.
  void OpenKeys();
  void CloseKeys();

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<RemapSettings>& t);

 private:
  /// Records the refusal (or "" for an accepted change, which is stored)
  /// and shows it on the panel in the player's language.
  std::string answer(std::string problem, std::string shown);
  /// A string of the keys page with the action's and the key's names put in.
  std::string say(std::string_view id, GameAction action, std::string_view key = {});
  void store();
  void capture(const std::string& action, bool pad);
  void endCapture();
  /// Every row's labels: the keys and buttons in force, or the wait.
  void showRows();

  std::string message_;
  /// The action waiting for its press, and whether a gamepad button is wanted.
  std::optional<GameAction> waiting_;
  bool waitingPad_ = false;
};

/// The preference keys of an action's key and gamepad button
/// ("controlsKey_Jump", "controlsPad_Jump").
std::string remapKeyPref(GameAction action);
std::string remapPadPref(GameAction action);

}  // namespace vl
