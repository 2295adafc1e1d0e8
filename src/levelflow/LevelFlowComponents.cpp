#include "levelflow/LevelFlowComponents.hpp"

#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

void registerLevelFlowComponents() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<PauseController>("PauseController");
    r.add<NoticeController>("NoticeController");
    r.add<EndLevelTrigger>("EndLevelTrigger");
    return true;
  }();
  (void)once;
}

}  // namespace vl
