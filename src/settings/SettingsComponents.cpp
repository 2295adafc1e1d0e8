/*
 * Enters the component types of the settings panels in the shared TypeRegistry, each under the
 * name of its class, through one function whose body runs once.
 */
#include "settings/SettingsComponents.hpp"

#include "platform/core/Registry.hpp"
#include "settings/ComfortSettings.hpp"
#include "settings/ControlsSettings.hpp"
#include "settings/DisplaySettings.hpp"
#include "settings/GraphycsSettings.hpp"
#include "settings/PrivacySettings.hpp"
#include "settings/RemapSettings.hpp"
#include "settings/SoundsSettings.hpp"

namespace vl {

void registerSettingsComponents() {
  // The lambda runs while this static is initialised, on the first call only; the true it returns
  // just gives the static a value.
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<GraphycsSettings>("GraphycsSettings");
    r.add<SoundsSettings>("SoundsSettings");
    r.add<ControlsSettings>("ControlsSettings");
    r.add<PrivacySettings>("PrivacySettings");
    r.add<ComfortSettings>("ComfortSettings");
    r.add<RemapSettings>("RemapSettings");
    r.add<RemapRow>("RemapRow");
    r.add<DisplaySettings>("DisplaySettings");
    return true;
  }();
  (void)once;
}

}  // namespace vl
