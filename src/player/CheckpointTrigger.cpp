/*
 * Makes this volume's object the player's current spawn point on the first entry and starts the
 * checkpoint notice. start() finds the player's Checkpoints by tag, so it must run before a
 * trigger entry is handled.
 */
#include "player/CheckpointTrigger.hpp"

#include "levelflow/NoticeController.hpp"
#include "platform/core/Scene.hpp"
#include "player/Checkpoints.hpp"
#include "player/PlayerTag.hpp"

namespace vl {

void CheckpointTrigger::start() {
  if (Object* player = scene().findWithTag("Player")) Checkpoints = player->getComponent<vl::Checkpoints>();
  CheckpointPosition = &object();
  isOnce = false;
}

void CheckpointTrigger::onTriggerEnter(Component& other) {
  // Other colliders leave isOnce alone, so they can't use up the checkpoint before the player
  // arrives.
  if (!other.object().compareTag(playerTag()) || isOnce) return;
  Checkpoints->ChangeCheckpoint(CheckpointPosition.get());
  if (NoticeController* notices = myNoticeController.get()) notices->startRoutine("PlayCheckpointAnimation");
  isOnce = true;
}

void CheckpointTrigger::reflect(TypeBuilder<CheckpointTrigger>& t) {
  t.needsTagged("Player")
      .state("Checkpoints", &CheckpointTrigger::Checkpoints)
      .state("CheckpointPosition", &CheckpointTrigger::CheckpointPosition)
      .state("isOnce", &CheckpointTrigger::isOnce)
      .field("myNoticeController", &CheckpointTrigger::myNoticeController);
}

}  // namespace vl
