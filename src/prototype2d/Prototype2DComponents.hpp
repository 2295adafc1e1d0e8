#pragma once

namespace vl {

/// Registers the side game's components: PlayerScript, badObject,
/// scoreManager and Projectile. Safe to call more than once.
void registerPrototype2DComponents();

}  // namespace vl
