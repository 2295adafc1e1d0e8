/*
 * Adds the side game's four component types to the TypeRegistry inside the initialiser of a
 * function-local static, which C++ runs on the first call and skips afterwards.
 */
#include "prototype2d/Prototype2DComponents.hpp"

#include "platform/core/Registry.hpp"
#include "prototype2d/PlayerScript.hpp"
#include "prototype2d/Projectile.hpp"
#include "prototype2d/badObject.hpp"
#include "prototype2d/scoreManager.hpp"

namespace vl {

void registerPrototype2DComponents() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<PlayerScript>("PlayerScript");
    r.add<badObject>("badObject");
    r.add<scoreManager>("scoreManager");
    r.add<Projectile>("Projectile");
    return true;
  }();
  (void)once;
}

}  // namespace vl
