#pragma once
// A magnet: every frame, while attract is set, it pulls each physics body
// whose collider lies within outerRadius of its position, and whose object is
// farther than innerRadius from it, towards its centre with a continuous
// force of magnetForce (so a heavier body is pulled more slowly). A body with
// several colliders in reach is pulled once per collider. The pull is added
// per frame, not per physics step, so it grows with the frame rate.

#include "platform/core/Registry.hpp"

namespace vl {

class Magnet : public Component {
 public:
  /// Pulling force; default 15, newtons.
  float magnetForce = 15;
  /// The magnet works; when false it does nothing. Default true.
  bool attract = true;
  /// Bodies this close or closer are not pulled; default 2, units.
  float innerRadius = 2;
  /// Bodies farther away are not pulled; default 5, units.
  float outerRadius = 5;

  void update() override;

  static void reflect(TypeBuilder<Magnet>& t);
};

}  // namespace vl
