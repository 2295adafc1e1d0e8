/*
 * Steers a navigation agent towards a target set in the scene: start looks up the agent and runs
 * the scene check, and update acts only on what both of them left behind.
 */
#include "hazards/PathFollowPlayer.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"

namespace vl {

void PathFollowPlayer::start() {
  enemy = getComponent<NavMeshAgent>();
  idle_ = !sceneValuesSound(*this);
}

void PathFollowPlayer::update() {
  Object* target = player.get();
  NavMeshAgent* agent = enemy.get();
  Animator* animator = anim.get();
  // The references are resolved afresh each frame, so one that comes back null just skips that
  // frame.
  if (idle_ || !target || !agent || !animator) return;
  agent->SetDestination(target->position());
  static const Name isRun("isRun");
  animator->setBool(isRun, true);
}

void PathFollowPlayer::reflect(TypeBuilder<PathFollowPlayer>& t) {
  t.needs<NavMeshAgent>()
      .field("player", &PathFollowPlayer::player)
      .required()
      .state("enemy", &PathFollowPlayer::enemy)
      .field("anim", &PathFollowPlayer::anim)
      .required();
}

}  // namespace vl
