/*
 * Forwards a control's scene name to the shared switchScene, with this component as the caller.
 */
#include "menus/MenuSceneSwitch.hpp"

#include "menus/MenuScenes.hpp"

namespace vl {

void MenuSceneSwitch::SwitchToScene(const std::string& sceneName) { switchScene(*this, sceneName.c_str()); }

void MenuSceneSwitch::reflect(TypeBuilder<MenuSceneSwitch>& t) {
  t.op("SwitchToScene", &MenuSceneSwitch::SwitchToScene);
}

}  // namespace vl
