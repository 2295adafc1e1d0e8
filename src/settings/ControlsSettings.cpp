/*
 * Keeps two look sensitivities in step between their sliders, the player's camera look and the
 * stored preferences. Both axes share one set of index-based methods, and a small table of member
 * pointers tells them which slider, camera field and preference key an index means. At start the
 * camera is found first, then each axis is loaded from its stored value or its default; later
 * slider changes go through the shorter change path. A missing slider or camera is skipped, so the
 * panel also works in a menu.
 */
#include "settings/ControlsSettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/Slider.hpp"
#include "player/Pure_FPP_Camera.hpp"

namespace vl {

// One look axis: its slider, the look's field and the key.
struct ControlsSettings::Axis {
  Ref<Slider> ControlsSettings::*slider;
  float Pure_FPP_Camera::*sensitivity;
  std::string_view key;
  float ControlsSettings::*current;
};

// Index 0 is the horizontal axis and 1 the vertical one. The index is not checked, so callers must
// pass one of these two. The entries are member pointers rather than addresses, so one static
// table serves every instance.
const ControlsSettings::Axis& ControlsSettings::axis(int i) const {
  static const Axis axes[] = {
      {&ControlsSettings::sliderSensX, &Pure_FPP_Camera::HorizontalSensitivity, prefkey::SliderSensX,
       &ControlsSettings::SliderSensX_Current},
      {&ControlsSettings::sliderSensY, &Pure_FPP_Camera::VerticalSensitivity, prefkey::SliderSensY,
       &ControlsSettings::SliderSensY_Current},
  };
  return axes[i];
}

void ControlsSettings::start() {
  // Placed from its template, the panel takes the player's look unless the
  // scene gave it one; a menu has none, and the values are only stored.
  if (!CameraPlayer)
    if (Object* camera = scene().findWithTag("fppCamera"))
      CameraPlayer = Ref<Pure_FPP_Camera>(camera->getComponent<Pure_FPP_Camera>());
  PrefStore& prefs = engine().prefs();
  SliderSensX_Current = prefs.getFloat(prefkey::SliderSensX);
  // Zero stands for nothing stored, so a stored 0.35 is loaded as it is, while 0 leads to the
  // default of 0.2. Either way the result is written back.
  SliderSensX_Current != 0.f ? Load_SensX() : SetDefault_SensX();
  SliderSensY_Current = prefs.getFloat(prefkey::SliderSensY);
  SliderSensY_Current != 0.f ? Load_SensY() : SetDefault_SensY();
}

void ControlsSettings::change(int i, float value) {
  // The look gets the value passed in, while save reads the slider itself, so without a slider the
  // look changes but nothing is stored.
  if (Pure_FPP_Camera* look = CameraPlayer.get()) look->*axis(i).sensitivity = value;
  save(i);
}

// Load and default alike: the slider, the look, the slider's value stored,
// then the value itself written back.
void ControlsSettings::load(int i, float value) {
  const Axis& a = axis(i);
  // Set without notifying, so that loading does not come back through the slider's change event.
  if (Slider* s = (this->*a.slider).get()) s->setValueWithoutNotify(value);
  if (Pure_FPP_Camera* look = CameraPlayer.get()) look->*a.sensitivity = value;
  save(i);
  storeFloat(engine().prefs(), a.key, value);
}

void ControlsSettings::save(int i) {
  const Axis& a = axis(i);
  if (Slider* s = (this->*a.slider).get()) storeFloat(engine().prefs(), a.key, s->value());
}

void ControlsSettings::ChangeSensX(float value) { change(0, value); }
void ControlsSettings::ChangeSensY(float value) { change(1, value); }

void ControlsSettings::SetDefault_AllControls() {
  SetDefault_SensX();
  SetDefault_SensY();
}

void ControlsSettings::reflect(TypeBuilder<ControlsSettings>& t) {
  t.field("sliderSensX", &ControlsSettings::sliderSensX)
      .field("sliderSensY", &ControlsSettings::sliderSensY)
      .field("CameraPlayer", &ControlsSettings::CameraPlayer)
      .state("SliderSensX_Default", &ControlsSettings::SliderSensX_Default)
      .state("SliderSensX_Current", &ControlsSettings::SliderSensX_Current)
      .state("SliderSensY_Default", &ControlsSettings::SliderSensY_Default)
      .state("SliderSensY_Current", &ControlsSettings::SliderSensY_Current)
      .op("ChangeSensX", &ControlsSettings::ChangeSensX)
      .op("ChangeSensY", &ControlsSettings::ChangeSensY)
      .op("SetDefault_AllControls", &ControlsSettings::SetDefault_AllControls);
}

}  // namespace vl
