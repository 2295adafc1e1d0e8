/*
 * Turns an object from a table of flag, axis and sign rows, walked once per frame with one shared
 * step.
 */
#include "hazards/Rotator.hpp"

#include "platform/core/Time.hpp"

namespace vl {

void Rotator::update() {
  // Scaling by the frame time keeps the rate independent of the frame rate: speed 90 at 0.02 s
  // gives 1.8 degrees per set flag.
  const float step = speed * time().deltaTime();
  const struct {
    bool on;
    Vec3 axis;
    float sign;
  } turns[] = {{ForwardX, {1, 0, 0}, 1},  {ForwardY, {0, 1, 0}, 1},  {ForwardZ, {0, 0, 1}, 1},
               {ReverseX, {1, 0, 0}, -1}, {ReverseY, {0, 1, 0}, -1}, {ReverseZ, {0, 0, 1}, -1}};
  for (const auto& t : turns)
    if (t.on) object().rotate(t.axis, t.sign * step);
}

void Rotator::reflect(TypeBuilder<Rotator>& t) {
  t.field("speed", &Rotator::speed)
      .field("ForwardX", &Rotator::ForwardX)
      .field("ForwardY", &Rotator::ForwardY)
      .field("ForwardZ", &Rotator::ForwardZ)
      .field("ReverseX", &Rotator::ReverseX)
      .field("ReverseY", &Rotator::ReverseY)
      .field("ReverseZ", &Rotator::ReverseZ);
}

}  // namespace vl
