#pragma once
// A spinning obstacle: every frame it turns its object about its own axes by
// speed × the scaled frame time, one turn per set flag, in the order
// ForwardX, ForwardY, ForwardZ, ReverseX, ReverseY, ReverseZ. A Forward and
// a Reverse flag on one axis cancel out. Slow motion slows it; pause stops it.

#include "platform/core/Registry.hpp"

namespace vl {

class Rotator : public Component {
 public:
  /// Turning rate; default 0, degrees per second of game time.
  float speed = 0;
  /// Turn positively about the object's own x, y, z axis; default off.
  bool ForwardX = false, ForwardY = false, ForwardZ = false;
  /// Turn negatively about the object's own x, y, z axis; default off.
  bool ReverseX = false, ReverseY = false, ReverseZ = false;

  void update() override;

  static void reflect(TypeBuilder<Rotator>& t);
};

}  // namespace vl
