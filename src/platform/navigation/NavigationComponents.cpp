/*
 * Enters the agent and the walkable box in the shared type registry, each under its own class
 * name.
 */
#include "platform/navigation/NavigationComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurfaceBox.hpp"

namespace vl {

void registerNavigationComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<NavMeshAgent>("NavMeshAgent");
  r.add<NavMeshSurfaceBox>("NavMeshSurfaceBox");
}

}  // namespace vl
