/*
 * Adds one frame's travel to the position, using the object's rotation to turn the local direction
 * into world space.
 */
#include "hazards/TruckMoving.hpp"

#include "platform/core/Time.hpp"

namespace vl {

void TruckMoving::update() {
  Object& self = object();
  // At speed 10 a 0.02 s frame moves it 0.2 units.
  self.setPosition(self.position() + self.rotation() * (direction * speed * time().deltaTime()));
}

void TruckMoving::reflect(TypeBuilder<TruckMoving>& t) {
  t.field("speed", &TruckMoving::speed).state("direction", &TruckMoving::direction);
}

}  // namespace vl
