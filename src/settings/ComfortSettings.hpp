#pragma once
// The comfort rows of the controls panel: field of view, inverted vertical
// look, the gamepad's own look sensitivity, shaking on or off and the
// strength of the screen effects. Each change reaches the player's look
// (Pure_FPP_Camera) or the run's picture at once and is stored; when the component
// starts it applies the stored choices, or the defaults for those never made
// (a stored 0 counts as none, as for the game's own keys).

#include "platform/core/Registry.hpp"

namespace vl {

class Pure_FPP_Camera;
class Slider;
class Toggle;

class ComfortSettings : public Component {
 public:
  /// Field of view standing still, degrees (30…120); scene.
  Ref<Slider> sliderFieldOfView;
  /// On: looking up and down swapped; scene.
  Ref<Toggle> toggleInvertY;
  /// Factor on the look while the gamepad is in use (0.1…5); scene.
  Ref<Slider> sliderPadSensitivity;
  /// On: a death shakes the camera and shaking objects move; scene.
  Ref<Toggle> toggleCameraShake;
  /// Strength of slow motion's tint and of the vignette (0…1); scene.
  Ref<Slider> sliderScreenEffects;
  /// The player's look; left empty, the one on the object tagged "fppCamera"
  /// is taken. A menu has none, and the choices are only shown and stored.
  Ref<Pure_FPP_Camera> CameraPlayer;

  /// The view standing still; the run widening keeps the scene's distance
  /// above it (60 → 80 by default, so 90 → 110).
  void ChangeFieldOfView(float degrees);
  void ChangeInvertY(bool on);
  void ChangePadSensitivity(float factor);
  void ChangeCameraShake(bool on);
  void ChangeScreenEffects(float strength);
  /// Every comfort choice back to its default, stored.
  void SetDefault_AllComfort();

  static constexpr float kDefaultFieldOfView = 60.f;
  static constexpr float kMinFieldOfView = 30.f, kMaxFieldOfView = 120.f;
  static constexpr float kDefaultPadSensitivity = 1.f;
  static constexpr float kMinPadSensitivity = 0.1f, kMaxPadSensitivity = 5.f;
  static constexpr float kDefaultScreenEffects = 1.f;

  void start() override;
  static void reflect(TypeBuilder<ComfortSettings>& t);

 private:
  void applyFieldOfView(float degrees);
  void applyInvertY(bool on);
  void applyPadSensitivity(float factor);
  void applyCameraShake(bool on);
  void applyScreenEffects(float strength);

  /// How far the view widens while running, taken from the look at start.
  float runWidening_ = 20.f;
};

}  // namespace vl
