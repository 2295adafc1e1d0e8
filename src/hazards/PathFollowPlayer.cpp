#include "hazards/PathFollowPlayer.hpp"

#include "hazards/SceneDataError.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"

namespace vl {

void PathFollowPlayer::start() {
  enemy = getComponent<NavMeshAgent>();
  if (!enemy)
    logSceneDataError(*this, "enemy", "needs a NavMeshAgent on the same object; the chaser stands still");
  else if (!player)
    logSceneDataError(*this, "player", "needs the object to chase; the chaser stands still");
  else if (!anim)
    logSceneDataError(*this, "anim", "needs the chaser's Animator; the chaser stands still");
  idle_ = !enemy || !player || !anim;
}

void PathFollowPlayer::update() {
  Object* target = player.get();
  NavMeshAgent* agent = enemy.get();
  Animator* animator = anim.get();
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
