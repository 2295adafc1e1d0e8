#pragma once
// A platform that carries the player: while a collider tagged "Player" is in
// the platform's trigger volume, the player's container (the object tagged
// "PlayerContainer") is a child of the platform, so it moves and turns with
// it; when the player leaves the volume, the container goes back to the top
// level of the scene. Both keep the container's world placement.
//
// The character capsule follows a parent that moves it (see CharacterController),
// so the player rides without sliding or lagging. Size the platform with its
// colliders rather than an uneven scale, which would stretch the rider.
//
// A platform that is hidden, disabled or destroyed with the player on it lets
// the container go first, so the player is not hidden or destroyed with it.

#include "platform/core/Registry.hpp"

namespace vl {

class PlatformAttach : public Component {
 public:
  void start() override;
  void onDisable() override;
  void onTriggerStay(Component& other) override;
  void onTriggerExit(Component& other) override;

  static void reflect(TypeBuilder<PlatformAttach>& t);

 private:
  void release();
  /// The player's container, found at start.
  Ref<Object> PlayerContainer;
};

}  // namespace vl
