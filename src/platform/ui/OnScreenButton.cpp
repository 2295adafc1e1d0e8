#include "platform/ui/OnScreenButton.hpp"

#include "platform/core/Scene.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl {

Input* OnScreenButton::reportTo() {
  Input* in = scene().system<UiSystem>().input();
  if (in != input_) {
    input_ = in;
    name_ = in && !buttonName.empty() ? in->name(buttonName) : InputName{};
  }
  return name_.valid() ? input_ : nullptr;
}

void OnScreenButton::pressBegan(const UiPress&, const ScreenRect&) {
  if (!interactable) return;
  ++presses_;
  pressedThisPass_ = true;
}

void OnScreenButton::pressEnded(const UiPress&, const ScreenRect&, bool) {
  if (presses_ > 0) --presses_;
}

void OnScreenButton::routeEnd() {
  // A tap (down and up between two frames) still reports its press.
  Input* in = reportTo();
  if (in && pressedThisPass_)
    in->reportButtonDown(name_);
  else if (in && presses_ > 0)
    in->reportButtonHeld(name_);
  pressedThisPass_ = false;
}

void OnScreenButton::onDisable() {
  // Hidden, it lets go: the report channel forgets it at the next frame.
  presses_ = 0;
  pressedThisPass_ = false;
}

void OnScreenButton::reflect(TypeBuilder<OnScreenButton>& t) {
  t.inherit<UiControl>().field("buttonName", &OnScreenButton::buttonName);
}

}  // namespace vl
