#pragma once

namespace vl {

/// Registers the level's pause controller (harmless to call again).
void registerPauseComponents();

}  // namespace vl
