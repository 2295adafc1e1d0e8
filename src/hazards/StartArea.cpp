/*
 * Enables the listed components on the first exit of a player-tagged collider; the isLeft latch
 * turns away later exits.
 */
#include "hazards/StartArea.hpp"

#include "player/PlayerTag.hpp"

namespace vl {

void StartArea::awake() { sound_ = sceneValuesSound(*this); }

void StartArea::onTriggerExit(Component& other) {
  if (!sound_ || isLeft || !other.object().compareTag(playerTag())) return;
  // Set before the loop, so a further exit finds the latch closed.
  isLeft = true;
  for (Ref<Component>& c : enableOnLeave)
    if (Component* on = c.get()) on->setEnabled(true);
}

void StartArea::reflect(TypeBuilder<StartArea>& t) {
  t.field("enableOnLeave", &StartArea::enableOnLeave).required().state("isLeft", &StartArea::isLeft);
}

}  // namespace vl
