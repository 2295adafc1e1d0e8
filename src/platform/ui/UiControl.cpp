/*
 * Sends a control's value out through its call bindings, and replays routed presses into a private
 * input layer. A press enters the feed through began, follows moved and leaves through ended or
 * releaseAll; beginPass opens each pass with a new frame number. Mouse presses drive the left
 * button, while touches keep their pointer id.
 */
#include "platform/ui/UiControl.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/log.hpp"

namespace vl {

void UiControl::reflect(TypeBuilder<UiControl>& t) { t.field("interactable", &UiControl::interactable); }

void UiControl::fire(std::string_view field, const std::vector<CallBinding>& calls, const Value& value) {
  // A call may change the list it came from (or this control); go over a copy.
  const std::vector<CallBinding> copy = calls;
  // A failed call is logged with its index, such as field[1], and the calls after it still run.
  for (std::size_t i = 0; i < copy.size(); ++i) {
    std::string error;
    if (!invokeBinding(copy[i], value, &error))
      logSceneProblem(*this, std::string(field) + "[" + std::to_string(i) + "]", error);
  }
}

PressFeed::PressFeed() : input_(InputDef{.defaultBindings = false}) {}

void PressFeed::beginPass() { input_.beginFrame(++frame_); }

void PressFeed::began(const UiPress& p) {
  if (p.mouse) {
    input_.setMousePosition(p.position);
    input_.setMouseButton(Mouse::Left, true);
  } else {
    input_.pointerDown(p.id, p.position);
  }
}

void PressFeed::moved(const UiPress& p) {
  if (p.mouse)
    input_.setMousePosition(p.position);
  else
    input_.pointerMove(p.id, p.position);
}

void PressFeed::ended(const UiPress& p) {
  if (p.mouse) {
    input_.setMousePosition(p.position);
    input_.setMouseButton(Mouse::Left, false);
  } else {
    input_.pointerUp(p.id, p.position);
  }
}

void PressFeed::releaseAll() {
  // Copied first because pointerUp works on the same pointers this loop would be reading.
  std::vector<Pointer> held(input_.pointers().begin(), input_.pointers().end());
  for (const Pointer& p : held)
    if (p.phase != PointerPhase::Up) input_.pointerUp(p.id, p.position);
  input_.setMouseButton(Mouse::Left, false);
}

}  // namespace vl
