#pragma once
// The report a component gets in onCapsuleHit for each collider the
// character capsule on its object touched while moving.

#include "platform/core/Component.hpp"
#include "platform/core/math.hpp"

namespace vl {

/// What the character capsule reports for each collider it touches in a move.
struct CapsuleHitInfo {
  Component* collider = nullptr;  ///< the collider component that was hit
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  /// Unit direction of the part of the move that made the contact: up when
  /// rising, down when falling or landing, horizontal when walking into it.
  Vec3 moveDirection{0};
  float moveLength = 0;  ///< distance travelled in this move when it touched
};

}  // namespace vl
