#pragma once
// A control's switch to a scene by name, for the menu scenes' level buttons
// and back controls; a name that is not in the scene list logs the error and
// the menu stays.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class MenuSceneSwitch : public Component {
 public:
  void SwitchToScene(const std::string& sceneName);

  static void reflect(TypeBuilder<MenuSceneSwitch>& t);
};

}  // namespace vl
