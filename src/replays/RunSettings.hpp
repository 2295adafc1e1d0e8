#pragma once
// The switches of the assists and the ghost on a settings panel: game speed
// 100 / 80 / 60 %, invincibility, one extra air jump, and the ghost with its
// splits. Each change is stored at once (docs/preferences.md) and holds from
// the next level run on. The page's controls show the stored choices when it
// starts and each time it is opened.

#include "platform/core/Registry.hpp"

namespace vl {

class Toggle;
class UiText;

class RunSettings : public Component {
 public:
  /// Shows the game speed ("100 %"); scene.
  Ref<UiText> speedText;
  /// The switches; scene. Their onValueChanged binds the operations below.
  Ref<Toggle> invincibleToggle;
  Ref<Toggle> extraAirJumpToggle;
  Ref<Toggle> ghostToggle;
  /// The page the switches are on, shown by OpenAssists; scene.
  Ref<Object> page;

  /// 100, 80 or 60; any other value is taken as 100.
  void SetGameSpeed(int percent);
  /// 100 → 80 → 60 → 100.
  void NextGameSpeed();
  void SetInvincible(bool on);
  void SetExtraAirJump(bool on);
  void SetGhostShown(bool on);
  /// Every assist off and the ghost shown, stored.
  void SetDefault_RunSettings();
  /// Shows the page with the stored choices; hides it.
  void OpenAssists();
  void CloseAssists();

  void start() override;

  static void reflect(TypeBuilder<RunSettings>& t);

 private:
  void show();
};

}  // namespace vl
