#pragma once
// Registers the interface component types.

namespace vl {

class Assets;

/// Registers the interface component types (once).
void registerUiComponents();

}  // namespace vl
