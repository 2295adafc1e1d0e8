#pragma once
// Shows and hides the in-level notices: checkpoint reached, death, respawn and
// level complete. Each notice is a canvas object of the level; showing it is
// all it takes to play its animation. The notices share one place on the
// screen, so showing one hides any other that is up; the timed notices hide
// their canvas at the end of their own wait, in scaled game time.

#include "platform/core/Registry.hpp"

namespace vl {

class NoticeController : public Component {
 public:
  /// The level-complete notice; scene, required.
  Ref<Object> Notice_LevelEndCanvas;
  /// The checkpoint-reached notice, shown 2 s per checkpoint; scene, required.
  Ref<Object> Notice_CheckpointCanvas;
  /// The death notice, shown from the death until the respawn; scene, required.
  Ref<Object> Notice_DeathCanvas;
  /// The respawn notice, shown 1.5 s after the respawn; scene, required.
  Ref<Object> Notice_RespawnCanvas;

  /// Shows the death notice; the respawn notice hides it.
  void PlayNotice_Death();
  /// Hides the death notice and shows the respawn notice for 1.5 s (routine "PlayNotice_Respawn").
  Routine PlayNotice_Respawn();
  /// Shows the checkpoint notice for 2 s (routine "PlayCheckpointAnimation").
  Routine PlayCheckpointAnimation();
  /// Shows the level-complete notice for the rest of the scene.
  void PlayNotice_LevelEnd();

  void start() override;

  static void reflect(TypeBuilder<NoticeController>& t);

 private:
  void closeAllPanels();
  void showOnly(const Ref<Object>& notice);
};

}  // namespace vl
