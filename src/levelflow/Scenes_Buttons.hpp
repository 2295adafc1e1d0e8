#pragma once
// Buttons that load a scene at once, with no transition and no progress
// display. A scene that is not in the scene list logs an error naming it and
// the current scene stays.

#include "platform/core/Registry.hpp"

namespace vl {

class Scenes_Buttons : public Component {
 public:
  /// "lvl001"
  void toLevel_01();
  /// "lvl002"
  void toLevel_02();
  /// "lvl002 (1_hard)"
  void toLevel_02_1hard();
  /// "lvl002 (1_hard)script"
  void toLevel_02_1hardscript();
  /// "lvl001nolava"
  void toLevel_01nolava();
  /// "lvl001test1"
  void toLevel_01test1();
  /// "lvl001test2"
  void toLevel_01test2();
  /// "SelectLevel"
  void toSelect_Level_Menu();

  static void reflect(TypeBuilder<Scenes_Buttons>& t);

 private:
  void load(const char* sceneName);
};

}  // namespace vl
