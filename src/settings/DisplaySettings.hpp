#pragma once
// The display page of the graphics panel (desktops): the window windowed,
// fullscreen or borderless, vsync on or off, and a cap of 30, 60 or 120
// frames a second or none. Each choice is in force at the window's next
// frame and stored; the game's window opens with the stored choice, and the
// component shows it (or the defaults: windowed, vsync, no cap) when it
// starts, and whatever choice is in force afterwards (F11 makes one). A
// phone has no such page: there the way to it is hidden.

#include "platform/core/Registry.hpp"
#include "platform/render/RenderSettings.hpp"

namespace vl {

class PrefStore;
class Toggle;

class DisplaySettings : public Component {
 public:
  /// The window modes (one toggle group in the scene); scene.
  Ref<Toggle> toggleWindowed;
  Ref<Toggle> toggleFullscreen;
  Ref<Toggle> toggleBorderless;
  /// Vsync on; scene.
  Ref<Toggle> toggleVsync;
  /// The frame caps (one toggle group); scene.
  Ref<Toggle> toggleCap30;
  Ref<Toggle> toggleCap60;
  Ref<Toggle> toggleCap120;
  Ref<Toggle> toggleCapUnlimited;
  /// The page, and the button that opens it (hidden on a touch screen); optional.
  Ref<Object> displayPanel;
  Ref<Object> displayButton;

  /// Takes the window mode, vsync or the cap from the toggles, puts it in
  /// force and stores it.
  void SetWindowMode();
  void SetVsync();
  void SetFrameCap();
  /// Windowed, vsync on, no cap, stored.
  void SetDefault_Display();
  void OpenDisplay();
  void CloseDisplay();

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<DisplaySettings>& t);

 private:
  DisplayChoice shown_;

  /// Shows the choice on the toggles, puts it in force and stores it.
  void apply(const DisplayChoice& choice);
  void show(const DisplayChoice& choice);
};

/// The stored display choice; values out of their sets give the defaults.
DisplayChoice storedDisplayChoice(const PrefStore& prefs);
/// Stores a choice as the page does.
void storeDisplayChoice(PrefStore& prefs, const DisplayChoice& choice);
/// What F11 makes of a choice: windowed becomes borderless, fullscreen and
/// borderless become windowed; vsync and the cap stay.
DisplayChoice fullscreenToggled(DisplayChoice choice);

}  // namespace vl
