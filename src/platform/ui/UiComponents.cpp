/*
 * Binds the interface component classes to the type names in the global TypeRegistry. The names
 * are separate from the class names: UiText, UiImage and UiTouchLookPad go in without their
 * prefix.
 */
#include "platform/ui/UiComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/DeviceSwitch.hpp"
#include "platform/ui/OnScreenButton.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"

namespace vl {

void registerUiComponents() {
  // A function-local static is initialised on the first call alone, so repeated calls add nothing
  // twice, and concurrent first callers wait until the table is filled.
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiText>("Text");
    r.add<UiImage>("Image");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<ToggleGroup>("ToggleGroup");
    r.add<Toggle>("Toggle");
    r.add<VariableJoystick>("VariableJoystick");
    r.add<UiTouchLookPad>("TouchLookPad");
    r.add<OnScreenButton>("OnScreenButton");
    r.add<DeviceSwitch>("DeviceSwitch");
    return true;
  }();
  (void)once;
}

}  // namespace vl
