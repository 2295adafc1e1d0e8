/*
 * Carries the player's container by reparenting it: trigger stays attach it to this object, and a
 * trigger exit or a disable detaches it. These paths share the reference that start finds by tag,
 * and do nothing while it is empty.
 */
#include "hazards/PlatformAttach.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void PlatformAttach::start() {
  PlayerContainer = scene().findWithTag("PlayerContainer");
  if (!PlayerContainer)
    logSceneProblem(*this, "PlayerContainer", "no object tagged \"PlayerContainer\" in the scene; nothing rides");
}

void PlatformAttach::onTriggerStay(Component& other) {
  Object* container = PlayerContainer.get();
  if (!container || !other.object().compareTag(playerTag())) return;
  // A platform inside the rig itself cannot carry it.
  for (Object* o = &object(); o; o = o->parent())
    if (o == container) return;
  container->setParent(&object(), true);
}

void PlatformAttach::onTriggerExit(Component& other) {
  Object* container = PlayerContainer.get();
  if (container && other.object().compareTag(playerTag())) container->setParent(nullptr, true);
}

void PlatformAttach::onDisable() { release(); }

void PlatformAttach::release() {
  Object* container = PlayerContainer.get();
  // Lets go only of a container that is still this platform's child, so disabling one platform
  // leaves a rider on another alone.
  if (container && container->parent() == &object()) container->setParent(nullptr, true);
}

void PlatformAttach::reflect(TypeBuilder<PlatformAttach>& t) {
  t.state("PlayerContainer", &PlatformAttach::PlayerContainer);
}

}  // namespace vl
