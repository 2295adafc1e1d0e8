#pragma once
// The ground round a level's start: a trigger volume that switches on the
// components it names the first time the player walks out of it. The rising
// lava of a level is left off in the scene and named here, so it waits while
// the player stands at the start (reading the controls) and begins its own
// one-second wait with the player's first steps out. Once switched on they
// stay on: walking back in, dying or respawning inside changes nothing.

#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

class StartArea : public Component {
 public:
  /// Switched on when the player first leaves the volume; scene, at least one.
  std::vector<Ref<Component>> enableOnLeave;

  void awake() override;
  void onTriggerExit(Component& other) override;

  static void reflect(TypeBuilder<StartArea>& t);

 private:
  /// True once the player has walked out and the components are on.
  bool isLeft = false;
  bool sound_ = false;
};

}  // namespace vl
