#pragma once
// Registers the level flow's component types: pause, notices, and what runs a
// level from its start to its finish.

namespace vl {

/// Registers the levelflow folder's component types (harmless to call again).
void registerLevelFlowComponents();

}  // namespace vl
