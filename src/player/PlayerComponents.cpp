/*
 * Adds the player rig's component types to the shared type registry under their class names.
 */
#include "player/PlayerComponents.hpp"

#include "platform/core/Registry.hpp"
#include "player/CheckpointTrigger.hpp"
#include "player/Checkpoints.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

void registerPlayerComponents() {
  // The initializer of a local static runs once, even if several threads make the first call
  // together.
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Pure_FPP_Controller>("Pure_FPP_Controller");
    r.add<Pure_FPP_Camera>("Pure_FPP_Camera");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<Checkpoints>("Checkpoints");
    r.add<CheckpointTrigger>("CheckpointTrigger");
    return true;
  }();
  (void)once;
}

}  // namespace vl
