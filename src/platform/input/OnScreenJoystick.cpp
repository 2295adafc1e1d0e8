/*
 * Turns a captured press into a joystick value from its offset to a centre, measured in radii.
 * Each update() asks the capture for its state, then either recomputes the value or returns to
 * rest. A value set by a script hides the pointer's in value() and handlePosition(), while the
 * capture keeps running underneath.
 */
#include "platform/input/OnScreenJoystick.hpp"

#include <cmath>

#include "platform/core/check.hpp"

namespace vl {

namespace {

float sign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }

// Eight-way snapping: the angle from straight up picks whether an axis is
// 0 or full, so a slightly tilted push does not turn into a diagonal.
Vec2 snap(Vec2 v, bool snapX, bool snapY) {
  if (v == Vec2(0.f)) return v;
  // Taking x first measures from up, and fabs treats left and right alike. A push of (0.3, 0.9)
  // lies at about 18 degrees, so snapping both axes gives (0, 1).
  float angle = std::atan2(std::fabs(v.x), v.y) * 57.29577951308232f;  // 0 up … 180 down
  Vec2 out = v;
  if (snapX) out.x = (angle < 22.5f || angle > 157.5f) ? 0.f : sign(v.x);
  if (snapY) out.y = (angle > 67.5f && angle < 112.5f) ? 0.f : sign(v.y);
  return out;
}

}  // namespace

OnScreenJoystick::OnScreenJoystick(OnScreenJoystickDef def) { setDef(def); }

void OnScreenJoystick::setDef(const OnScreenJoystickDef& def) {
  VL_CHECK(def.radius > 0.f, "OnScreenJoystick: the radius must be above 0");
  def_ = def;
  // A floating centre belongs to the press in progress, so a new layout must not move it under the
  // finger.
  if (!capture_.active() || !def_.floating) center_ = restCenter();
}

Vec2 OnScreenJoystick::valueAt(Vec2 position) const {
  Vec2 d = (position - center_) / def_.radius;
  d.y = -d.y;  // window y grows downward
  float length = glm::length(d);
  if (length <= def_.deadZone) return Vec2(0.f);
  // Past the radius only the direction counts: with radius 75, a press 150 pixels to the right
  // gives (1, 0).
  if (length > 1.f) d /= length;
  return snap(d, def_.snapX, def_.snapY);
}

void OnScreenJoystick::update(const Input& input) {
  switch (capture_.update(input, def_.area)) {
    case PointerCapture::State::Began:
      if (def_.floating) center_ = capture_.position();
      value_ = valueAt(capture_.position());
      break;
    case PointerCapture::State::Held: value_ = valueAt(capture_.position()); break;
    case PointerCapture::State::Ended:
    case PointerCapture::State::Idle:
      center_ = restCenter();
      value_ = Vec2(0.f);
      break;
  }
}

Vec2 OnScreenJoystick::handlePosition() const {
  // Uses value(), so the handle shows snapping and scripted values, and flips y back to window
  // direction.
  Vec2 v = value();
  return center_ + Vec2(v.x, -v.y) * def_.radius;
}

}  // namespace vl
