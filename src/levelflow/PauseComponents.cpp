#include "levelflow/PauseComponents.hpp"

#include "levelflow/PauseController.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerPauseComponents() { TypeRegistry::instance().add<PauseController>("PauseController"); }

}  // namespace vl
