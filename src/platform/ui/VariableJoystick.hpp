#pragma once
// The on-screen movement joystick ("VariableJoystick" in scene files): the
// input layer's OnScreenJoystick over its element's rectangle, fed only the
// presses that land on it. The movement controller reads horizontal() and
// vertical() through a reference; nothing is reported to the named axes.

#include <optional>

#include "platform/input/OnScreenJoystick.hpp"
#include "platform/ui/UiControl.hpp"

namespace vl {

/// The on-screen movement joystick.
class VariableJoystick : public UiControl {
 public:
  /// Fraction of the handle's travel read as (0, 0); default 0.1.
  float deadZone = 0.1f;
  /// Snap the horizontal value to −1, 0 or 1; default off.
  bool snapX = false;
  /// Snap the vertical value to −1, 0 or 1; default off.
  bool snapY = false;
  /// Handle travel for a full deflection, as a fraction of half the
  /// rectangle's shorter side; default 1 (the handle reaches the rim).
  float handleRange = 1.f;
  /// The centre moves to where each press lands inside the rectangle; default off.
  bool floating = false;
  /// Colours of the base and of the handle.
  Color baseColor{1.f, 1.f, 1.f, 0.25f};
  Color handleColor{1.f, 1.f, 1.f, 0.6f};

  /// Values −1…1, x right and y up; (0, 0) inside the dead zone and when released.
  float horizontal() const { return joystick_.horizontal(); }
  float vertical() const { return joystick_.vertical(); }
  Vec2 value() const { return joystick_.value(); }
  bool pressed() const { return joystick_.pressed(); }

  /// A value that stands in for the pointer's until cleared: headless runs
  /// set the script's joystick value here each frame.
  void setScriptValue(Vec2 v) { joystick_.setValue(v); }
  void clearScriptValue() { joystick_.clearValue(); }

  /// Where to draw the base's centre and the handle, window coordinates;
  /// the handle's travel in window coordinates.
  Vec2 center() const { return joystick_.center(); }
  Vec2 handlePosition() const { return joystick_.handlePosition(); }
  float radius() const { return radius_; }

  void onDisable() override;
  static void reflect(TypeBuilder<VariableJoystick>& t);

 protected:
  void placed(const ScreenRect& rect) override;
  void routeBegin() override { feed_.beginPass(); }
  void routeEnd() override;
  void pressBegan(const UiPress& press, const ScreenRect& rect) override;
  void pressMoved(const UiPress& press, const ScreenRect& rect) override;
  void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) override;

 private:
  OnScreenJoystick joystick_;
  PressFeed feed_;
  float radius_ = 75.f;
};

}  // namespace vl
