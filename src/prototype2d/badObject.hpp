#pragma once
// A falling object of the side game. Hitting the "Player" costs it 25 health;
// every contact with the "floor" scores one and, two seconds of game time
// later, destroys the object (each floor contact starts its own wait).

#include "platform/core/Registry.hpp"
#include "platform/core/Routine.hpp"

namespace vl {

class badObject : public Component {
 public:
  /// Health one hit costs the player.
  static constexpr float kDamage = 25.f;
  /// Seconds the object stays after reaching the floor.
  static constexpr float kLinger = 2.f;

  void onCollisionEnter(Component& other) override;

 private:
  Routine wait();
};

}  // namespace vl
