#pragma once
// Registers the replays folder's component types.

namespace vl {

/// Registers the replays folder's component types (harmless to call again).
void registerReplayComponents();

}  // namespace vl
