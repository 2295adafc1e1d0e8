#pragma once
// Follows the one press that an on-screen control took: a touch that began
// inside the control's rectangle, or the left mouse button pressed there.

#include <cstdint>

#include "platform/input/Input.hpp"

namespace vl {

/// The press an on-screen control is following, from its start to its end.
class PointerCapture {
 public:
  /// What update() saw in this frame.
  enum class State : std::uint8_t {
    Idle,   ///< no press is followed
    Began,  ///< a press began inside the area in this frame
    Held,   ///< the followed press is still down
    Ended,  ///< the followed press ended in this frame
  };

  /// Follows the current press, or takes a new one that began inside area.
  /// Touches are found by id in the current touch list; a mouse press reads
  /// the mouse position.
  State update(const Input& input, const ScreenRect& area);

  /// Window pixels of the followed press as of the last update.
  Vec2 position() const { return position_; }
  bool active() const { return active_; }

 private:
  bool active_ = false;
  bool mouse_ = false;
  PointerId id_ = 0;
  Vec2 position_{0.f};
};

}  // namespace vl
