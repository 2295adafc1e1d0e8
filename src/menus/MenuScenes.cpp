#include "menus/MenuScenes.hpp"

#include "platform/core/Component.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void switchScene(Component& caller, const char* sceneName) { caller.engine().scenes().loadScene(sceneName); }

}  // namespace vl
