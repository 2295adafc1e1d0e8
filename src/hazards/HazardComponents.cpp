#include "hazards/HazardComponents.hpp"

#include "hazards/LavaMoveUp.hpp"
#include "hazards/SlowMotionTime.hpp"
#include "hazards/TrapEventFx.hpp"
#include "hazards/TrapTrigger.hpp"
#include "hazards/TriggerStopSlowMo.hpp"
#include "hazards/screenSlowMo.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerHazardComponents() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<LavaMoveUp>("LavaMoveUp");
    r.add<TrapTrigger>("TrapTrigger");
    r.add<TrapEventFx>("TrapEventFx");
    r.add<SlowMotionTime>("SlowMotionTime");
    r.add<screenSlowMo>("screenSlowMo");
    r.add<TriggerStopSlowMo>("TriggerStopSlowMo");
    return true;
  }();
  (void)once;
}

}  // namespace vl
