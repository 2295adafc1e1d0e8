#pragma once
// The touch-look pad: while a press that began on the pad is held, the pad
// gives that press's movement since the previous frame, for turning the view.

#include <optional>

#include "platform/input/Input.hpp"
#include "platform/input/PointerCapture.hpp"

namespace vl {

/// Layout of a touch-look pad.
struct TouchLookPadDef {
  /// Where a press takes the pad, window pixels.
  ScreenRect area{};
};

/// A touch-look pad's logic; the interface wraps it.
class TouchLookPad {
 public:
  explicit TouchLookPad(TouchLookPadDef def = {}) : def_(def) {}

  /// Once per frame, after the platform input of the frame is in.
  void update(const Input& input);

  /// Movement of the held press since the previous frame, pixels, x right and
  /// y up; (0, 0) when no press is held and in the frame a press begins.
  Vec2 delta() const { return scripted_ ? *scripted_ : delta_; }
  bool pressed() const { return capture_.active(); }

  /// A movement that stands in for the pointer's until clearDelta() (scripts).
  void setDelta(Vec2 delta) { scripted_ = delta; }
  void clearDelta() { scripted_.reset(); }

  /// New layout (a resized window); a press in progress carries on.
  void setDef(const TouchLookPadDef& def) { def_ = def; }

 private:
  TouchLookPadDef def_;
  PointerCapture capture_;
  Vec2 last_{0.f};
  Vec2 delta_{0.f};
  std::optional<Vec2> scripted_;
};

}  // namespace vl
