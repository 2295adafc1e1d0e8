#pragma once

namespace vl {

/// Registers the hazard and level-object component types (once).
void registerHazardComponents();

}  // namespace vl
