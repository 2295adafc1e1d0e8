#include "platform/ui/ToggleGroup.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl {

std::vector<Toggle*> ToggleGroup::toggles() const {
  // Members are found when asked, not kept: a toggle on a panel that was never
  // shown has not woken yet, and still belongs to the group. Groups are asked
  // only when a toggle changes, never per frame.
  std::vector<Toggle*> out;
  for (Object* o : scene().allObjects())
    for (Toggle* t : o->getComponents<Toggle>())
      if (t->group.get() == this) out.push_back(t);
  return out;
}

bool ToggleGroup::anyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

bool ToggleGroup::anyOtherOn(const Toggle& besides) const {
  for (Toggle* t : toggles())
    if (t != &besides && t->isOn()) return true;
  return false;
}

void ToggleGroup::turnOthersOff(const Toggle& keep, bool notify) {
  for (Toggle* t : toggles()) {
    if (t == &keep || !t->isOn()) continue;
    t->isOn_ = false;
    t->showGraphic();
    if (notify) t->fire("onValueChanged", t->onValueChanged, Value(false));
  }
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : toggles()) {
    if (!t->isOn()) continue;
    t->isOn_ = false;
    t->showGraphic();
    t->fire("onValueChanged", t->onValueChanged, Value(false));
  }
}

void ToggleGroup::reflect(TypeBuilder<ToggleGroup>& t) {
  t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).op("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

}  // namespace vl
