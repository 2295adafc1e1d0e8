#pragma once
// The controls panel: horizontal and vertical look sensitivity. Each slider
// writes its value straight into the player's look (Pure_FPP_Camera) and
// stores it; when the component starts it applies the stored values, or 0.2
// when none was stored (a stored 0 counts as none).

#include "platform/core/Registry.hpp"

namespace vl {

class Pure_FPP_Camera;
class Slider;

class ControlsSettings : public Component {
 public:
  /// Horizontal and vertical sensitivity sliders; scene.
  Ref<Slider> sliderSensX;
  Ref<Slider> sliderSensY;
  /// The player's look, which takes the values; scene. Left empty, the one on
  /// the object tagged "fppCamera" is taken; a menu has none, and the values
  /// are then only shown and stored.
  Ref<Pure_FPP_Camera> CameraPlayer;

  /// A slider's change: the look takes the value at once, then it is stored.
  void ChangeSensX(float value);
  void ChangeSensY(float value);
  /// Both axes back to 0.2, stored.
  void SetDefault_AllControls();

  void start() override;
  static void reflect(TypeBuilder<ControlsSettings>& t);

 private:
  struct Axis;
  const Axis& axis(int i) const;
  void change(int i, float value);
  void load(int i, float value);
  void save(int i);

  void Load_SensX() { load(0, SliderSensX_Current); }
  void Load_SensY() { load(1, SliderSensY_Current); }
  void SetDefault_SensX() { load(0, SliderSensX_Default); }
  void SetDefault_SensY() { load(1, SliderSensY_Default); }
  void Save_SensX() { save(0); }
  void Save_SensY() { save(1); }

  float SliderSensX_Default = 0.2f;
  float SliderSensX_Current = 0;
  float SliderSensY_Default = 0.2f;
  float SliderSensY_Current = 0;
};

}  // namespace vl
