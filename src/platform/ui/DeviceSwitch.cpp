/*
 * Asks for the input device at start and on every update, and shows one of two object lists to
 * match.
 */
#include "platform/ui/DeviceSwitch.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl {

void DeviceSwitch::apply() {
  const Input* in = scene().system<UiSystem>().input();
  touchShown_ = in && in->device() == InputDevice::Touch;
  // Empty references are skipped, and setActive is called just where an object's own state
  // differs, so a frame that changes nothing makes no calls.
  for (const Ref<Object>& o : touch)
    if (Object* obj = o.get(); obj && obj->activeSelf() != touchShown_) obj->setActive(touchShown_);
  for (const Ref<Object>& o : desktop)
    if (Object* obj = o.get(); obj && obj->activeSelf() == touchShown_) obj->setActive(!touchShown_);
}

void DeviceSwitch::reflect(TypeBuilder<DeviceSwitch>& t) {
  t.field("touch", &DeviceSwitch::touch)
      .field("desktop", &DeviceSwitch::desktop)
      .property("touchShown", &DeviceSwitch::touchShown);
}

}  // namespace vl
