#pragma once
// Sits on the level-complete screen: when the finish shows the screen, the
// challenge-mode results are rated and the level-end notice plays, once each.
// Being shown as the scene loads does not count (the finish volume hides the
// screen at the start); the first show after that does.

#include "platform/core/Registry.hpp"

namespace vl {

class GameMode_statistics;
class NoticeController;

class LevelEndResults : public Component {
 public:
  /// The level's statistics; its LevelEnd_CheckResults runs; scene.
  Ref<GameMode_statistics> gmStats;
  /// The in-level notices; PlayNotice_LevelEnd runs; scene.
  Ref<NoticeController> noticeController;

  void onEnable() override;

  static void reflect(TypeBuilder<LevelEndResults>& t);

 private:
  bool shown = false;
};

}  // namespace vl
