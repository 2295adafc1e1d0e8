#pragma once
// A toggle: on or off, switched by a press that ends on it or by code. In a
// toggle group, turning one toggle on turns the group's others off.

#include <vector>

#include "platform/ui/UiControl.hpp"

namespace vl {

class ToggleGroup;

/// A toggle.
class Toggle : public UiControl {
 public:
  /// The group it belongs to; none by default.
  Ref<ToggleGroup> group;
  /// Shown while the toggle is on and hidden while it is off (a check mark
  /// object of the scene). Without one the toggle draws its own box.
  Ref<Object> graphic;
  /// The calls each change makes; a binding without a fixed argument gets the
  /// new state (a bool). Default none.
  std::vector<CallBinding> onValueChanged;
  /// Colours of the box and of its check mark, when the toggle draws them.
  Color backgroundColor{0.9f, 0.9f, 0.9f, 1.f};
  Color checkmarkColor{0.1f, 0.1f, 0.1f, 1.f};

  /// The state; the scene sets it as "isOn" (default off).
  bool isOn() const { return isOn_; }
  /// Sets the state and makes the calls when it changes. Turning on turns
  /// the group's other toggles off first (with their calls). Turning off the
  /// group's last toggle that is on is refused unless the group allows it.
  void setIsOn(bool on);
  /// The same, without the calls (of this toggle and of the others).
  void setIsOnWithoutNotify(bool on);

  void SetIsOn(bool on) { setIsOn(on); }

  void awake() override;
  static void reflect(TypeBuilder<Toggle>& t);

 protected:
  void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = false;
};

}  // namespace vl
