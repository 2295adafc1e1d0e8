/*
 * Keeps at most one of four notice canvases up by routing every notice through one helper. Death
 * and level-end notices stay until something replaces them, while the other two are coroutines
 * that show, wait and hide. The canvases are used without a null test, so all four must be set
 * before start runs.
 */
#include "levelflow/NoticeController.hpp"

namespace vl {

void NoticeController::start() { closeAllPanels(); }

void NoticeController::closeAllPanels() {
  Notice_LevelEndCanvas->setActive(false);
  Notice_CheckpointCanvas->setActive(false);
  Notice_DeathCanvas->setActive(false);
  Notice_RespawnCanvas->setActive(false);
}

// Compares addresses, not targets, so callers must pass the member itself. A canvas that is
// already up is then left active instead of being switched off and on.
void NoticeController::showOnly(const Ref<Object>& notice) {
  // The notices share one place on the screen: a new one hides what is up.
  for (const Ref<Object>* other :
       {&Notice_LevelEndCanvas, &Notice_CheckpointCanvas, &Notice_DeathCanvas, &Notice_RespawnCanvas})
    if (other != &notice && (*other)->activeSelf()) (*other)->setActive(false);
  notice->setActive(true);
}

void NoticeController::PlayNotice_Death() { showOnly(Notice_DeathCanvas); }

Routine NoticeController::PlayNotice_Respawn() {
  showOnly(Notice_RespawnCanvas);
  co_await WaitSeconds{1.5};
  // Hides only its own canvas, so a different notice that took over during the wait stays up.
  Notice_RespawnCanvas->setActive(false);
}

Routine NoticeController::PlayCheckpointAnimation() {
  showOnly(Notice_CheckpointCanvas);
  co_await WaitSeconds{2.0};
  Notice_CheckpointCanvas->setActive(false);
}

void NoticeController::PlayNotice_LevelEnd() { showOnly(Notice_LevelEndCanvas); }

void NoticeController::reflect(TypeBuilder<NoticeController>& t) {
  t.field("Notice_LevelEndCanvas", &NoticeController::Notice_LevelEndCanvas)
      .field("Notice_CheckpointCanvas", &NoticeController::Notice_CheckpointCanvas)
      .field("Notice_DeathCanvas", &NoticeController::Notice_DeathCanvas)
      .field("Notice_RespawnCanvas", &NoticeController::Notice_RespawnCanvas)
      .op("PlayNotice_Death", &NoticeController::PlayNotice_Death)
      .routine("PlayNotice_Respawn", &NoticeController::PlayNotice_Respawn)
      .routine("PlayCheckpointAnimation", &NoticeController::PlayCheckpointAnimation)
      .op("PlayNotice_LevelEnd", &NoticeController::PlayNotice_LevelEnd);
}

}  // namespace vl
