/*
 * Passes a player's entry on to the zone's StopSlowmotion; does nothing when the scene values
 * failed their check in awake or the zone reference is empty.
 */
#include "hazards/TriggerStopSlowMo.hpp"

#include "hazards/SlowMotionTime.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void TriggerStopSlowMo::awake() { sound_ = sceneValuesSound(*this); }

void TriggerStopSlowMo::onTriggerEnter(Component& other) {
  SlowMotionTime* zone = slowMo.get();
  if (sound_ && zone && other.object().compareTag(playerTag())) zone->StopSlowmotion();
}

void TriggerStopSlowMo::reflect(TypeBuilder<TriggerStopSlowMo>& t) {
  t.field("slowMo", &TriggerStopSlowMo::slowMo).required();
}

}  // namespace vl
