#pragma once
// The deadly part of a trap: a trigger volume that kills the player (a collider
// tagged "Player") on entry unless the player is already dead or still
// protected after a respawn. The trap stays armed for the next life.

#include "platform/core/Registry.hpp"

namespace vl {

class PlayerHealth;

class TrapTrigger : public Component {
 public:
  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<TrapTrigger>& t);

 private:
  Ref<vl::PlayerHealth> PlayerHealth;
};

}  // namespace vl
