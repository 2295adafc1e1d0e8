#pragma once

namespace vl {

/// Registers death and respawn, the checkpoints, the in-level notices and the
/// trap volume (once; later calls change nothing).
void registerRespawnComponents();

}  // namespace vl
