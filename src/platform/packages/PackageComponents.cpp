#include "platform/packages/PackageComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/packages/CameraShake.hpp"

namespace vl {

void registerPackageComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<CameraShake>("CameraShake");
}

}  // namespace vl
