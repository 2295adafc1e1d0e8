#pragma once
// Registers the navigation components with the type registry.

namespace vl {

/// Registers NavMeshAgent and NavMeshSurfaceBox (once; later calls do nothing).
void registerNavigationComponents();

}  // namespace vl
