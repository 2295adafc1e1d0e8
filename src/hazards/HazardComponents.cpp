/*
 * Fills the shared TypeRegistry with the hazard component types, pairing each class with the
 * string it is registered under. The work sits in a lambda that initialises a function-local
 * static, so the first call registers everything and later calls find the static set and do
 * nothing.
 */
#include "hazards/HazardComponents.hpp"

#include "hazards/DestroyAfterDelay.hpp"
#include "hazards/LavaMoveUp.hpp"
#include "hazards/LerpTransformObject.hpp"
#include "hazards/Magnet.hpp"
#include "hazards/ObjectShake.hpp"
#include "hazards/PEDestoryTimed.hpp"
#include "hazards/PathFollowPlayer.hpp"
#include "hazards/PendulumTrap.hpp"
#include "hazards/PlatformAttach.hpp"
#include "hazards/RandomPlayAudio.hpp"
#include "hazards/Rotator.hpp"
#include "hazards/ShaderOffset.hpp"
#include "hazards/SlowMotionTime.hpp"
#include "hazards/SoundTrigger.hpp"
#include "hazards/SpawnMega.hpp"
#include "hazards/StartArea.hpp"
#include "hazards/TrapEventFx.hpp"
#include "hazards/TrapTrigger.hpp"
#include "hazards/TriggerStopSlowMo.hpp"
#include "hazards/TruckMoving.hpp"
#include "hazards/Water.hpp"
#include "hazards/WaypointController.hpp"
#include "hazards/ignoreAudioListenerSource.hpp"
#include "hazards/screenSlowMo.hpp"
#include "hazards/turnOffOnDelay.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerHazardComponents() {
  // The language runs this initialiser once, even when several threads make the first call
  // together: the others wait until it has finished. The value carries no meaning; only the side
  // effect of computing it counts.
  static const bool once = [] {
    // Bound by reference, so the additions go to the registry that instance() hands out and not to
    // a copy.
    TypeRegistry& r = TypeRegistry::instance();
    // Lava, traps and slow motion.
    r.add<LavaMoveUp>("LavaMoveUp");
    r.add<TrapTrigger>("TrapTrigger");
    r.add<TrapEventFx>("TrapEventFx");
    r.add<SlowMotionTime>("SlowMotionTime");
    r.add<screenSlowMo>("screenSlowMo");
    r.add<TriggerStopSlowMo>("TriggerStopSlowMo");
    r.add<StartArea>("StartArea");
    // The spawner.
    r.add<SpawnMega>("SpawnMega");
    // Moving mechanisms.
    r.add<Rotator>("Rotator");
    r.add<WaypointController>("WaypointController");
    r.add<PendulumTrap>("PendulumTrap");
    r.add<TruckMoving>("TruckMoving");
    r.add<LerpTransformObject>("LerpTransformObject");
    r.add<PlatformAttach>("PlatformAttach");
    // Force fields.
    r.add<Magnet>("Magnet");
    r.add<Water>("Water");
    // Small effects.
    r.add<ObjectShake>("ObjectShake");
    r.add<PathFollowPlayer>("PathFollowPlayer");
    r.add<SoundTrigger>("SoundTrigger");
    r.add<ShaderOffset>("ShaderOffset");
    r.add<RandomPlayAudio>("RandomPlayAudio");
    r.add<turnOffOnDelay>("turnOffOnDelay");
    r.add<DestroyAfterDelay>("DestroyAfterDelay");
    r.add<ignoreAudioListenerSource>("ignoreAudioListenerSource");
    // Each string repeats its class name letter for letter, lower-case initials and odd spellings
    // included. A new type needs its header above and one line in this list.
    r.add<PEDestoryTimed>("PEDestoryTimed");
    return true;
  }();
  (void)once;
}

}  // namespace vl
