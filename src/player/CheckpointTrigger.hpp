#pragma once
// A checkpoint volume. The first time the player (a collider tagged "Player")
// enters it, its own object becomes the current spawn point and the checkpoint
// notice shows; the volume is taken for the rest of the scene. Volumes have no
// order: the one taken last is current.

#include "platform/core/Registry.hpp"

namespace vl {

class Checkpoints;
class NoticeController;

class CheckpointTrigger : public Component {
 public:
  /// The in-level notices; scene, required.
  Ref<NoticeController> myNoticeController;

  /// The player has taken this checkpoint in this scene.
  bool reached() const { return isOnce; }

  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<CheckpointTrigger>& t);

 private:
  Ref<vl::Checkpoints> Checkpoints;
  Ref<Object> CheckpointPosition;
  bool isOnce = false;
};

}  // namespace vl
