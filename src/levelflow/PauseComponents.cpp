/*
 * Registers the pause controller and the end-of-level trigger on their own, apart from the full
 * level-flow list.
 */
#include "levelflow/PauseComponents.hpp"

#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerPauseComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<PauseController>("PauseController");
  r.add<EndLevelTrigger>("EndLevelTrigger");
}

}  // namespace vl
