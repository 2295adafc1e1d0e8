#pragma once
// A vehicle that drives straight on: every frame it moves along its own
// negative x axis at speed, in scaled frame time.

#include "platform/core/Registry.hpp"

namespace vl {

class TruckMoving : public Component {
 public:
  /// Default 10, units per second.
  float speed = 10;

  void update() override;

  static void reflect(TypeBuilder<TruckMoving>& t);

 private:
  /// The way it drives, in the object's own axes.
  Vec3 direction{-1, 0, 0};
};

}  // namespace vl
