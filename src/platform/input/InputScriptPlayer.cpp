/*
 * Replays a parsed input script into an Input, one frame per call. The constructor resolves each
 * line's name and gives each distinct key, axis, button or stick a slot, so that apply() can
 * gather what the lines want per slot before it touches the input. Several lines naming the same
 * control therefore end in one combined state, and a control no line covers on that frame is
 * released, cleared or centred. Reports go to the input directly while the lines are read, and
 * touches follow from their own list. The frame's component calls are handed back to the caller.
 */
#include "platform/input/InputScriptPlayer.hpp"

#include <algorithm>

#include "platform/core/check.hpp"

namespace vl {

namespace {

// Returns the index of value in owned, appending it on first sight. Buttons named A, B, A get
// slots 0, 1, 0, and owned ends with two entries.
template <class T>
std::size_t slotOf(std::vector<T>& owned, T value) {
  auto it = std::find(owned.begin(), owned.end(), value);
  if (it != owned.end()) return std::size_t(it - owned.begin());
  owned.push_back(value);
  return owned.size() - 1;
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script, Input& input) : script_(std::move(script)), input_(input) {
  for (const ScriptInput& in : script_.inputs) {
    InputName n = in.name.empty() ? InputName{} : input_.name(in.name);
    std::size_t slot = 0;
    switch (in.action) {
      case ScriptAction::HoldAxis: slot = slotOf(axes_, n); break;
      case ScriptAction::HoldButton:
      case ScriptAction::PressButton: slot = slotOf(buttons_, n); break;
      case ScriptAction::HoldKey:
      case ScriptAction::PressKey: slot = slotOf(keys_, in.key); break;
      case ScriptAction::HoldPad:
      case ScriptAction::PressPad: slot = slotOf(padButtons_, in.padButton); break;
      case ScriptAction::PadStick: slot = slotOf(sticks_, in.stick); break;
      default: break;
    }
    // Pushed for each line, even one that owns no control, so that names_[i] and slots_[i] stay
    // parallel to script_.inputs[i]. The slot 0 left by the default case is a filler that apply()
    // does not read.
    names_.push_back(n);
    slots_.push_back(slot);
  }
  // Sized once here, as the owned lists do not grow after construction; apply() only refills
  // these.
  wantedKeys_.resize(keys_.size());
  wantedAxes_.resize(axes_.size());
  wantedButtons_.resize(buttons_.size());
  wantedPadButtons_.resize(padButtons_.size());
  wantedSticks_.resize(sticks_.size());
}

std::span<const ScriptCall> InputScriptPlayer::apply(std::uint64_t frame) {
  VL_CHECK(input_.frame() == frame,
           "InputScriptPlayer::apply: call it right after Input::beginFrame of the same frame");
  // Wants last for one frame. Without this reset, a control would stay held after its line's last
  // frame.
  std::fill(wantedKeys_.begin(), wantedKeys_.end(), Wanted{});
  std::fill(wantedAxes_.begin(), wantedAxes_.end(), Wanted{});
  std::fill(wantedButtons_.begin(), wantedButtons_.end(), Wanted{});
  std::fill(wantedPadButtons_.begin(), wantedPadButtons_.end(), Wanted{});
  std::fill(wantedSticks_.begin(), wantedSticks_.end(), std::nullopt);
  joystick_.reset();
  look_.reset();

  // Lines are visited in order, so where two cover the same frame the later one wins.
  for (std::size_t i = 0; i < script_.inputs.size(); ++i) {
    const ScriptInput& in = script_.inputs[i];
    // Both ends count: a line over frames 5 to 7 acts on 5, 6 and 7.
    if (frame < in.first || frame > in.last) continue;
    switch (in.action) {
      // An axis takes the value of the last covering line, whereas held and pressed are flags that
      // add up across lines.
      case ScriptAction::HoldAxis: wantedAxes_[slots_[i]].axis = in.value.x; break;
      case ScriptAction::HoldButton: wantedButtons_[slots_[i]].held = true; break;
      case ScriptAction::PressButton: wantedButtons_[slots_[i]].pressed = true; break;
      case ScriptAction::HoldKey: wantedKeys_[slots_[i]].held = true; break;
      case ScriptAction::PressKey: wantedKeys_[slots_[i]].pressed = true; break;
      case ScriptAction::HoldPad: wantedPadButtons_[slots_[i]].held = true; break;
      case ScriptAction::PressPad: wantedPadButtons_[slots_[i]].pressed = true; break;
      case ScriptAction::PadStick: wantedSticks_[slots_[i]] = in.value; break;
      // The joystick, the pad and on-screen reports stand for touches.
      case ScriptAction::Joystick:
        joystick_ = in.value;
        input_.noteDevice(InputDevice::Touch);
        break;
      case ScriptAction::Look:
        look_ = in.value;
        input_.noteDevice(InputDevice::Touch);
        break;
      case ScriptAction::ReportDown:
        input_.reportButtonDown(names_[i]);
        input_.noteDevice(InputDevice::Touch);
        break;
      case ScriptAction::ReportHeld:
        input_.reportButtonHeld(names_[i]);
        input_.noteDevice(InputDevice::Touch);
        break;
      case ScriptAction::ReportAxis: input_.setAxis(names_[i], in.value.x); break;
    }
  }

  for (std::size_t i = 0; i < axes_.size(); ++i) {
    // An optional tells a scripted 0, which is still set on the platform axis, from no line at
    // all, which clears it.
    if (wantedAxes_[i].axis)
      input_.setPlatformAxis(axes_[i], *wantedAxes_[i].axis);
    else
      input_.clearPlatformAxis(axes_[i]);
  }
  // A press lets go first, so that presses on two frames in a row are two presses.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const Wanted& w = wantedButtons_[i];
    // With a hold over frames 1 to 10 and a press at 5, frame 5 sends false and then true, and the
    // hold carries on from frame 6.
    if (w.pressed) input_.setPlatformButton(buttons_[i], false);
    input_.setPlatformButton(buttons_[i], w.held || w.pressed);
  }
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Wanted& w = wantedKeys_[i];
    if (w.pressed) input_.setKey(keys_[i], false);
    input_.setKey(keys_[i], w.held || w.pressed);
  }
  for (std::size_t i = 0; i < padButtons_.size(); ++i) {
    const Wanted& w = wantedPadButtons_[i];
    if (w.pressed) input_.setGamepadButton(padButtons_[i], false);
    input_.setGamepadButton(padButtons_[i], w.held || w.pressed);
  }
  // A stick's vertical axis comes right after its horizontal one.
  for (std::size_t i = 0; i < sticks_.size(); ++i) {
    const Vec2 v = wantedSticks_[i].value_or(Vec2(0.f));
    input_.setGamepadAxis(sticks_[i], v.x);
    input_.setGamepadAxis(PadAxis(std::size_t(sticks_[i]) + 1), v.y);
  }

  // Touches in the order of their frames, lines of one frame in their order.
  for (const ScriptTouch& t : script_.touches) {
    // Relies on touches being sorted by first frame. Lines already begun are still visited, since
    // a drag acts on later frames too.
    if (t.first > frame) break;
    const PointerId id = t.id;
    // A reference, so the assignments inside the calls below also record the place. An up line
    // carries no position and lifts the touch at the one recorded here.
    Vec2& at = touchAt_[t.id];
    switch (t.action) {
      case TouchAction::Down:
        if (t.first == frame) input_.pointerDown(id, at = t.from);
        break;
      case TouchAction::Move:
        if (t.first == frame) input_.pointerMove(id, at = t.from);
        break;
      case TouchAction::Up:
        if (t.first == frame) input_.pointerUp(id, at);
        break;
      case TouchAction::Drag:
        // A drag over frames 10 to 12 goes down on 10, moves on 11 and 12, and lifts at its end
        // point on 13.
        if (frame == t.first)
          input_.pointerDown(id, at = t.from);
        else if (frame <= t.last)
          input_.pointerMove(id, at = t.positionAt(frame));
        else if (frame == t.last + 1)
          input_.pointerUp(id, at = t.to);
        break;
    }
  }

  const auto& calls = script_.calls;
  // Binary search, which needs the calls sorted by frame. With calls on frames 3, 5, 5 and 9,
  // frame 5 gives indexes 1 up to 3, and frame 4 gives an empty span. The span points into
  // script_, so it must not outlive the player.
  auto lo = std::partition_point(calls.begin(), calls.end(), [&](const ScriptCall& c) { return c.frame < frame; });
  auto hi = std::partition_point(lo, calls.end(), [&](const ScriptCall& c) { return c.frame == frame; });
  return {lo, hi};
}

}  // namespace vl
