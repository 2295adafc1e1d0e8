/*
 * Registers the movement, respawn, pause and hazard component types, one group after another; a
 * static flag makes repeated calls return at once.
 */
#include "player/Game.hpp"

#include "hazards/HazardComponents.hpp"
#include "levelflow/PauseComponents.hpp"
#include "player/MovementComponents.hpp"
#include "player/RespawnComponents.hpp"

namespace vl {

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerMovementComponents();
  registerRespawnComponents();
  registerPauseComponents();
  registerHazardComponents();
}

}  // namespace vl
