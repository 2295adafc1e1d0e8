#include "player/Game.hpp"

#include "levelflow/LevelData_gameMode.hpp"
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
}

void registerGameAssets(Assets& assets) { registerLevelDataAssets(assets); }

}  // namespace vl
