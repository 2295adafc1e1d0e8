/*
 * Swings an object by adding small turns whose size ramps linearly within each of four phases, so
 * no angle is stored.
 */
#include "hazards/PendulumTrap.hpp"

#include "platform/core/Time.hpp"

namespace vl {

void PendulumTrap::fixedUpdate() {
  timer += time().fixedDeltaTime();
  if (timer > 1) {
    phase = (phase + 1) % 4;
    timer = 0;
  }
  // With speed 1 and timer 0.25, phases 0 to 3 step by 0.75, -0.25, -0.75 and 0.25 degrees.
  float a = 0;
  switch (phase) {
    case 0: a = speed * (1 - timer); break;
    case 1: a = -(speed * timer); break;
    case 2: a = -(speed * (1 - timer)); break;
    default: a = speed * timer; break;
  }
  object().rotate({0, 0, 1}, a);
}

void PendulumTrap::reflect(TypeBuilder<PendulumTrap>& t) {
  t.field("timer", &PendulumTrap::timer).field("speed", &PendulumTrap::speed).state("phase", &PendulumTrap::phase);
}

}  // namespace vl
