#pragma once

namespace vl {

class Assets;

/// Registers every component type of the game (once).
void registerGameComponents();
/// Registers the game's own asset kinds (the levels' challenge targets).
void registerGameAssets(Assets& assets);

}  // namespace vl
