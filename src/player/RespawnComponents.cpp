/*
 * Adds five component types from the player, levelflow and hazards folders to the one shared
 * TypeRegistry, each under a text name equal to its class name.
 */
#include "player/RespawnComponents.hpp"

#include "hazards/TrapTrigger.hpp"
#include "levelflow/NoticeController.hpp"
#include "player/CheckpointTrigger.hpp"
#include "player/Checkpoints.hpp"
#include "player/PlayerHealth.hpp"

namespace vl {

void registerRespawnComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<PlayerHealth>("PlayerHealth");
  r.add<Checkpoints>("Checkpoints");
  r.add<CheckpointTrigger>("CheckpointTrigger");
  r.add<NoticeController>("NoticeController");
  r.add<TrapTrigger>("TrapTrigger");
}

}  // namespace vl
