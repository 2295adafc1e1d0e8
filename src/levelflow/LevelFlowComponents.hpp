#pragma once
// Registers the level flow's component types: pause, notices, and what runs a
// level from its start to its finish.

namespace vl {

class Assets;

/// Registers the levelflow folder's component types (harmless to call again).
void registerLevelFlowComponents();
/// Registers the level flow's asset kinds: "leveldata", the levels' challenge targets.
void registerLevelFlowAssets(Assets& assets);

}  // namespace vl
