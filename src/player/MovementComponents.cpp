/*
 * Adds the movement controller and the first-person look to the shared type registry under their
 * class names.
 */
#include "player/MovementComponents.hpp"

#include "platform/core/Registry.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

void registerMovementComponents() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Pure_FPP_Controller>("Pure_FPP_Controller");
  r.add<Pure_FPP_Camera>("Pure_FPP_Camera");
}

}  // namespace vl
