/*
 * Answers its object being enabled by rating the run first and then raising the level-end notice,
 * skipping either call when its reference is unset.
 */
#include "levelflow/LevelEndResults.hpp"

#include "levelflow/GameMode_statistics.hpp"
#include "levelflow/NoticeController.hpp"
#include "platform/core/Scene.hpp"

namespace vl {

void LevelEndResults::onEnable() {
  if (scene().framesRun() == 0 || shown) return;
  // Latched before the calls, so later enables return early.
  shown = true;
  if (GameMode_statistics* stats = gmStats.get()) stats->LevelEnd_CheckResults();
  if (NoticeController* notices = noticeController.get()) notices->PlayNotice_LevelEnd();
}

void LevelEndResults::reflect(TypeBuilder<LevelEndResults>& t) {
  t.field("gmStats", &LevelEndResults::gmStats)
      .field("noticeController", &LevelEndResults::noticeController)
      .state("shown", &LevelEndResults::shown);
}

}  // namespace vl
