/*
 * Answers collisions by writing straight to the shared statics PlayerScript::Health and
 * scoreManager::Score, and leaves the object's removal to a routine that waits first and then
 * destroys it.
 */
#include "prototype2d/badObject.hpp"

#include "platform/core/Scene.hpp"
#include "player/PlayerTag.hpp"
#include "prototype2d/PlayerScript.hpp"
#include "prototype2d/Prototype2DText.hpp"
#include "prototype2d/scoreManager.hpp"

namespace vl {

void badObject::onCollisionEnter(Component& other) {
  const Object& o = other.object();
  if (o.compareTag(playerTag())) PlayerScript::Health -= kDamage;
  if (o.compareTag(floorTag())) {
    scoreManager::Score += 1;
    startRoutine(wait(), "wait");
  }
}

Routine badObject::wait() {
  co_await WaitSeconds{kLinger};
  scene().destroy(&object());
}

}  // namespace vl
