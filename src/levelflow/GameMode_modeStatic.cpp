/*
 * Keeps the chosen mode in one string shared by all instances, so it outlives the component that
 * set it.
 */
#include "levelflow/GameMode_modeStatic.hpp"

namespace vl {

std::string GameMode_modeStatic::gameMode;

void GameMode_modeStatic::SetGameMode(const std::string& gm) { gameMode = gm; }

void GameMode_modeStatic::reflect(TypeBuilder<GameMode_modeStatic>& t) {
  t.property("gameMode", &GameMode_modeStatic::chosenMode).op("SetGameMode", &GameMode_modeStatic::SetGameMode);
}

}  // namespace vl
