#pragma once
// A pool of water: a box trigger of (1, 0.7, 1) in the object's own units
// that gives each physics body inside it an upward impulse of pressure along
// the water's up axis on every physics step, and makes it sluggish (linear
// drag waterDrag, angular drag 2). A body that leaves gets the engine's
// default drags back (0 and 0.05), whatever it had before.
//
// At start the component divides pressure by 10, removes a sphere or capsule
// collider of its object (the first found, at most one), adds a box collider
// when there is none, and makes the box the trigger volume.

#include "platform/core/Registry.hpp"

namespace vl {

class Water : public Component {
 public:
  /// Upward push; divided by 10 at start, so the default push is 0.3 per physics step.
  float pressure = 3;
  /// Linear drag given to bodies in the water; default 1, per second.
  float waterDrag = 1;
  /// Size of the box the level editor draws; not used by the game. Default (1, 1, 1).
  Vec3 size{1, 1, 1};

  void start() override;
  void onTriggerStay(Component& other) override;
  void onTriggerExit(Component& other) override;

  static void reflect(TypeBuilder<Water>& t);
};

}  // namespace vl
