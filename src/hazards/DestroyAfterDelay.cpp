/*
 * Schedules the object's destruction once, at start, by the name under which reflect registers
 * destroyNow; keep the two strings the same.
 */
#include "hazards/DestroyAfterDelay.hpp"

#include "platform/core/Scene.hpp"

namespace vl {

void DestroyAfterDelay::start() { invoke("destroyNow", delay); }

void DestroyAfterDelay::destroyNow() { scene().destroy(&object()); }

void DestroyAfterDelay::reflect(TypeBuilder<DestroyAfterDelay>& t) {
  t.field("delay", &DestroyAfterDelay::delay).op("destroyNow", &DestroyAfterDelay::destroyNow);
}

}  // namespace vl
