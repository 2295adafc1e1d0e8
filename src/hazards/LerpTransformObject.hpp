#pragma once
// An object that glides towards a target: every frame it closes the fraction
// speed × frame time (at most all) of the distance that is left, so it slows
// down as it nears the target. Without a target it logs one error line at
// start and stays put.

#include "platform/core/Registry.hpp"

namespace vl {

class LerpTransformObject : public Component {
 public:
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<LerpTransformObject>& t);

 private:
  /// Where it glides to; set in the scene.
  Ref<Object> myTargetPosition;
  /// Fraction of the remaining distance per second; set in the scene (default 0).
  float speed = 0;
  bool idle_ = false;  // no target: stays put
};

}  // namespace vl
