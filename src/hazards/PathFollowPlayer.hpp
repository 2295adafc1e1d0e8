#pragma once
// A chaser: every frame it gives the navigation agent on its object the
// player's current position as destination and sets its animation state
// machine's "isRun" to true, even once it has caught up.
//
// Without its player, its animation state machine or a navigation agent it
// logs one error line at start and stands still.

#include "platform/core/Registry.hpp"

namespace vl {

class Animator;
class NavMeshAgent;

class PathFollowPlayer : public Component {
 public:
  /// The object to chase; set in the scene.
  Ref<Object> player;
  /// The chaser's animations; set in the scene.
  Ref<Animator> anim;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<PathFollowPlayer>& t);

 private:
  /// The chaser's path-finding mover, found at start on this object.
  Ref<NavMeshAgent> enemy;
  bool idle_ = false;
};

}  // namespace vl
