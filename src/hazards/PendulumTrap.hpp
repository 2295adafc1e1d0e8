#pragma once
// A swinging trap: on every physics step it turns its object about its own z
// axis by a step that depends on the quarter of the swing (phase) and on the
// game time spent in it (timer); a phase ends once timer passes 1 s. The step
// is per physics step, not per second: at the normal fixed step of 0.02 s a
// phase lasts about 50 steps and the trap swings about 25 degrees to either
// side per unit of speed; in slow motion (0.001 s steps) a phase takes about
// 1000 steps and the swing is twenty times wider.

#include "platform/core/Registry.hpp"

namespace vl {

class PendulumTrap : public Component {
 public:
  /// Seconds of game time spent in the current phase; the scene may set a
  /// starting value (0.5 starts halfway through the first phase). Default 0.
  float timer = 0;
  /// Largest turning step; default 1, degrees per physics step.
  float speed = 1;

  void fixedUpdate() override;

  static void reflect(TypeBuilder<PendulumTrap>& t);

 private:
  /// Quarter of the swing, 0…3: out positively, back, out negatively, back.
  int phase = 0;
};

}  // namespace vl
