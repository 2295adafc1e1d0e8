/*
 * Moves one display choice (window mode, vsync, frame cap) between the preferences, the page's
 * toggles and RenderSettings::display, the shared value that is in force. Each setter copies the
 * choice in force, changes one part from the toggles and hands the whole to apply, which shows it,
 * puts it in force and stores it. The free functions encode and decode the stored form, where 0 is
 * kept for a setting never chosen. A remembered copy of what was last shown lets update notice
 * changes made outside the page.
 */
#include "settings/DisplaySettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl {

namespace {

// Stored as 1 windowed, 2 fullscreen, 3 borderless (0: never chosen).
int modeCode(WindowMode m) { return int(m) + 1; }

bool on(const Ref<Toggle>& t) { return t && t->isOn(); }

void showOn(const Ref<Toggle>& t, bool isOn) {
  if (Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(isOn);
}

}  // namespace

DisplayChoice storedDisplayChoice(const PrefStore& prefs) {
  DisplayChoice c;
  // Undoes modeCode: a stored 3 becomes WindowMode(2), borderless. Anything outside 1 to 3, such
  // as the 0 of a setting never made, leaves the default mode.
  if (int m = prefs.getInt(prefkey::displayWindowMode); m >= 1 && m <= 3) c.mode = WindowMode(m - 1);
  // Only a stored 2 turns vsync off, so a missing value, read as 0, means on.
  c.vsync = prefs.getInt(prefkey::displayVsync) != 2;
  if (int cap = prefs.getInt(prefkey::displayFrameCap); cap == 30 || cap == 60 || cap == 120) c.frameCap = cap;
  return c;
}

void storeDisplayChoice(PrefStore& prefs, const DisplayChoice& c) {
  prefs.setInt(prefkey::displayWindowMode, modeCode(c.mode));
  prefs.setInt(prefkey::displayVsync, c.vsync ? 1 : 2);
  // No cap is stored as -1, which keeps 0 free for never chosen. On reading, -1 is none of 30, 60
  // or 120, so the cap stays at its default, which is none.
  prefs.setInt(prefkey::displayFrameCap, c.frameCap == 0 ? -1 : c.frameCap);
  prefs.save();
}

DisplayChoice fullscreenToggled(DisplayChoice c) {
  c.mode = c.mode == WindowMode::Windowed ? WindowMode::Borderless : WindowMode::Windowed;
  return c;
}

void DisplaySettings::start() {
  if (engine().input().touchScreen()) hideObject(displayButton);
  const DisplayChoice stored = storedDisplayChoice(engine().prefs());
  // The window took the stored choice up when it opened, maybe with a
  // --fullscreen of this run only; that is what the page shows, while the
  // store keeps the player's own.
  if (RenderSettings::displayTakenUp) {
    show(RenderSettings::display);
    // Writing the decoded choice back replaces values out of range: a stored mode of 7 is decoded
    // as windowed and saved as 1.
    storeDisplayChoice(engine().prefs(), stored);
  } else {
    apply(stored);
  }
}

void DisplaySettings::apply(const DisplayChoice& c) {
  show(c);
  RenderSettings::display = c;
  storeDisplayChoice(engine().prefs(), c);
}

// A choice made elsewhere (F11 in the window) shows on the page.
void DisplaySettings::update() {
  // Only shown, not stored: whoever made the change is left to save it. show also updates shown_,
  // so the toggles are not set again on each frame.
  if (RenderSettings::display != shown_) show(RenderSettings::display);
}

void DisplaySettings::show(const DisplayChoice& c) {
  shown_ = c;
  // The toggles are set without notifying, so showing a choice does not set off the setters. Each
  // mode and cap toggle is written, on or off, so exactly one per group ends up on for a listed
  // choice.
  showOn(toggleWindowed, c.mode == WindowMode::Windowed);
  showOn(toggleFullscreen, c.mode == WindowMode::Fullscreen);
  showOn(toggleBorderless, c.mode == WindowMode::Borderless);
  showOn(toggleVsync, c.vsync);
  showOn(toggleCap30, c.frameCap == 30);
  showOn(toggleCap60, c.frameCap == 60);
  showOn(toggleCap120, c.frameCap == 120);
  showOn(toggleCapUnlimited, c.frameCap == 0);
}

void DisplaySettings::SetWindowMode() {
  // Starting from the choice in force keeps vsync and the cap as they are while the mode changes.
  DisplayChoice c = RenderSettings::display;
  // A group turning its last choice off asks too: nothing on keeps the mode.
  if (on(toggleWindowed))
    c.mode = WindowMode::Windowed;
  else if (on(toggleFullscreen))
    c.mode = WindowMode::Fullscreen;
  else if (on(toggleBorderless))
    c.mode = WindowMode::Borderless;
  apply(c);
}

void DisplaySettings::SetVsync() {
  DisplayChoice c = RenderSettings::display;
  if (toggleVsync) c.vsync = toggleVsync->isOn();
  apply(c);
}

void DisplaySettings::SetFrameCap() {
  // As with the mode, if no cap toggle is on, the cap in force stays.
  DisplayChoice c = RenderSettings::display;
  if (on(toggleCap30))
    c.frameCap = 30;
  else if (on(toggleCap60))
    c.frameCap = 60;
  else if (on(toggleCap120))
    c.frameCap = 120;
  else if (on(toggleCapUnlimited))
    c.frameCap = 0;
  apply(c);
}

void DisplaySettings::SetDefault_Display() { apply(DisplayChoice{}); }
void DisplaySettings::OpenDisplay() { showObject(displayPanel); }
void DisplaySettings::CloseDisplay() { hideObject(displayPanel); }

void DisplaySettings::reflect(TypeBuilder<DisplaySettings>& t) {
  using D = DisplaySettings;
  t.field("toggleWindowed", &D::toggleWindowed)
      .field("toggleFullscreen", &D::toggleFullscreen)
      .field("toggleBorderless", &D::toggleBorderless)
      .field("toggleVsync", &D::toggleVsync)
      .field("toggleCap30", &D::toggleCap30)
      .field("toggleCap60", &D::toggleCap60)
      .field("toggleCap120", &D::toggleCap120)
      .field("toggleCapUnlimited", &D::toggleCapUnlimited)
      .field("displayPanel", &D::displayPanel)
      .field("displayButton", &D::displayButton)
      .op("SetWindowMode", &D::SetWindowMode)
      .op("SetVsync", &D::SetVsync)
      .op("SetFrameCap", &D::SetFrameCap)
      .op("SetDefault_Display", &D::SetDefault_Display)
      .op("OpenDisplay", &D::OpenDisplay)
      .op("CloseDisplay", &D::CloseDisplay);
}

}  // namespace vl
