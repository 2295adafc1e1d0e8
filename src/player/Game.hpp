#pragma once

namespace vl {

/// Registers every component type of the game (once).
void registerGameComponents();

}  // namespace vl
