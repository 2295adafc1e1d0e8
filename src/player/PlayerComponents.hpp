#pragma once
// Registers the player rig's component types: movement, look, death and
// respawn, checkpoints.

namespace vl {

/// Registers the player folder's component types (harmless to call again).
void registerPlayerComponents();

}  // namespace vl
