#pragma once
// The on-screen movement joystick: a press inside its area drags a handle
// around a centre; the handle's offset gives a horizontal and a vertical
// value, x right and y up.

#include <optional>

#include "platform/input/Input.hpp"
#include "platform/input/PointerCapture.hpp"

namespace vl {

/// Layout and behaviour of an on-screen joystick.
struct OnScreenJoystickDef {
  /// Where a press takes the joystick, window pixels.
  ScreenRect area{};
  /// Rest position of the handle, window pixels; the centre of `area` when unset.
  std::optional<Vec2> center{};
  /// Handle travel for a full deflection, window pixels.
  float radius = 75.f;
  /// Fraction of the radius read as (0, 0).
  float deadZone = 0.1f;
  /// Horizontal value snaps to −1, 0 or 1 (0 within 22.5° of straight up or down).
  bool snapX = false;
  /// Vertical value snaps to −1, 0 or 1 (0 within 22.5° of straight left or right).
  bool snapY = false;
  /// The centre moves to where each press lands.
  bool floating = false;
};

/// An on-screen joystick's logic; the interface wraps it and draws it.
class OnScreenJoystick {
 public:
  explicit OnScreenJoystick(OnScreenJoystickDef def = {});

  /// Once per frame, after the platform input of the frame is in.
  void update(const Input& input);

  /// Horizontal and vertical values, each −1…1; (0, 0) when released.
  Vec2 value() const { return scripted_ ? *scripted_ : value_; }
  float horizontal() const { return value().x; }
  float vertical() const { return value().y; }
  /// A press is being followed.
  bool pressed() const { return capture_.active(); }

  /// A value that stands in for the pointer's until clearValue() (scripts).
  void setValue(Vec2 value) { scripted_ = value; }
  void clearValue() { scripted_.reset(); }

  /// The value a press at this window position gives.
  Vec2 valueAt(Vec2 position) const;
  /// Where the handle rests, and where to draw it now (window pixels).
  Vec2 center() const { return center_; }
  Vec2 handlePosition() const;

  /// New layout (a resized window); a press in progress carries on.
  void setDef(const OnScreenJoystickDef& def);

 private:
  Vec2 restCenter() const { return def_.center ? *def_.center : def_.area.center(); }

  OnScreenJoystickDef def_;
  PointerCapture capture_;
  Vec2 center_{0.f};
  Vec2 value_{0.f};
  std::optional<Vec2> scripted_;
};

}  // namespace vl
