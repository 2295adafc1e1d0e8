#pragma once
// Registers the component types that make levels dangerous and alive.

namespace vl {

/// Registers the hazards folder's component types (harmless to call again).
void registerHazardComponents();

}  // namespace vl
