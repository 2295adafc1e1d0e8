#include "hazards/HazardComponents.hpp"

#include "hazards/TrapTrigger.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerHazardComponents() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<TrapTrigger>("TrapTrigger");
    return true;
  }();
  (void)once;
}

}  // namespace vl
