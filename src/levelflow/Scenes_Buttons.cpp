/*
 * Turns button operations into immediate scene loads, each with a fixed scene name passed through
 * one helper to the scene manager.
 */
#include "levelflow/Scenes_Buttons.hpp"

#include "platform/engine/Engine.hpp"

namespace vl {

// Bypasses SceneTransition entirely, so neither its closing animation nor its one-switch-at-a-time
// rule applies here.
void Scenes_Buttons::load(const char* sceneName) { engine().scenes().loadScene(sceneName); }

void Scenes_Buttons::toLevel_01() { load("lvl001"); }
void Scenes_Buttons::toLevel_02() { load("lvl002"); }
// The space and brackets belong to the scene's name and must match the scene list.
void Scenes_Buttons::toLevel_02_1hard() { load("lvl002 (1_hard)"); }
void Scenes_Buttons::toLevel_02_1hardscript() { load("lvl002 (1_hard)script"); }
void Scenes_Buttons::toLevel_01nolava() { load("lvl001nolava"); }
void Scenes_Buttons::toLevel_01test1() { load("lvl001test1"); }
void Scenes_Buttons::toLevel_01test2() { load("lvl001test2"); }
void Scenes_Buttons::toSelect_Level_Menu() { load("SelectLevel"); }

// Bindings find these operations by their strings, so renaming a string breaks the buttons that
// use it.
void Scenes_Buttons::reflect(TypeBuilder<Scenes_Buttons>& t) {
  using C = Scenes_Buttons;
  t.op("toLevel_01", &C::toLevel_01)
      .op("toLevel_02", &C::toLevel_02)
      .op("toLevel_02_1hard", &C::toLevel_02_1hard)
      .op("toLevel_02_1hardscript", &C::toLevel_02_1hardscript)
      .op("toLevel_01nolava", &C::toLevel_01nolava)
      .op("toLevel_01test1", &C::toLevel_01test1)
      .op("toLevel_01test2", &C::toLevel_01test2)
      .op("toSelect_Level_Menu", &C::toSelect_Level_Menu);
}

}  // namespace vl
