/*
 * Switches a toggle together with its graphic and its group. Presses and code both end in set,
 * which may refuse the change; otherwise it updates this toggle, then the others, and makes its
 * own calls last.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/core/Object.hpp"
#include "platform/ui/ToggleGroup.hpp"

namespace vl {

void Toggle::set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group.get();
  // A disabled group neither refuses a switch-off nor turns the others off.
  if (g && !g->enabled()) g = nullptr;
  if (!on && g && !g->allowSwitchOff && !g->anyOtherOn(*this)) return;
  // Stored before any calls go out, so a binding that sets the same state again returns at once.
  isOn_ = on;
  showGraphic();
  // The others go off before this toggle's calls, so a call that reads the
  // group sees it settled.
  if (on && g) g->turnOthersOff(*this, notify);
  if (notify) fire("onValueChanged", onValueChanged, Value(isOn_));
}

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::showGraphic() {
  if (Object* g = graphic.get()) g->setActive(isOn_);
}

// Matches the graphic to the scene's isOn without making calls.
void Toggle::awake() { showGraphic(); }

void Toggle::pressEnded(const UiPress&, const ScreenRect&, bool over) {
  if (over && interactable) setIsOn(!isOn_);
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.inherit<UiControl>()
      .field("isOn", &Toggle::isOn_)
      .field("group", &Toggle::group)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .field("backgroundColor", &Toggle::backgroundColor)
      .field("checkmarkColor", &Toggle::checkmarkColor)
      .op("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace vl
