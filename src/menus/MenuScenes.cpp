/*
 * Passes the menus' scene switches on to SceneTransition, caller last.
 */
#include "menus/MenuScenes.hpp"

#include "levelflow/SceneTransition.hpp"

namespace vl {

void switchScene(Component& caller, const char* sceneName) { SceneTransition::SwitchToScene(sceneName, caller); }

}  // namespace vl
