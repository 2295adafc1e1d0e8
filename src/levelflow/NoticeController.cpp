#include "levelflow/NoticeController.hpp"

namespace vl {

void NoticeController::start() { closeAllPanels(); }

void NoticeController::closeAllPanels() {
  Notice_LevelEndCanvas->setActive(false);
  Notice_CheckpointCanvas->setActive(false);
  Notice_DeathCanvas->setActive(false);
  Notice_RespawnCanvas->setActive(false);
}

void NoticeController::PlayNotice_Death() { Notice_DeathCanvas->setActive(true); }

Routine NoticeController::PlayNotice_Respawn() {
  Notice_DeathCanvas->setActive(false);
  Notice_RespawnCanvas->setActive(true);
  co_await WaitSeconds{1.5};
  Notice_RespawnCanvas->setActive(false);
}

Routine NoticeController::PlayCheckpointAnimation() {
  Notice_CheckpointCanvas->setActive(true);
  co_await WaitSeconds{2.0};
  Notice_CheckpointCanvas->setActive(false);
}

void NoticeController::PlayNotice_LevelEnd() { Notice_LevelEndCanvas->setActive(true); }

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
