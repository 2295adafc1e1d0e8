/*
 * Adds the packages' component types to the shared TypeRegistry under their string names, and
 * passes the registration of assets on to registerLanguageAssets.
 */
#include "platform/packages/PackageComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/packages/CameraShake.hpp"
#include "platform/packages/LanguageButton.hpp"
#include "platform/packages/LanguageSet.hpp"
#include "platform/packages/LocalizedText.hpp"

namespace vl {

void registerPackageComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<CameraShake>("CameraShake");
  r.add<LocalizedText>("LocalizedText");
  r.add<LanguageButton>("LanguageButton");
}

void registerPackageAssets(Assets& assets) { registerLanguageAssets(assets); }

}  // namespace vl
