#pragma once
// The scene names the menus switch to, and the switch they use.

namespace vl {

class Component;

/// The main menu's scene.
inline constexpr const char* kMainMenuScene = "MainMenu";

/// Switches from the caller's scene to the named one through the scene transition.
void switchScene(Component& caller, const char* sceneName);

}  // namespace vl
