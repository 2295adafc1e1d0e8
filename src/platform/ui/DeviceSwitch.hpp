#pragma once
// Shows the interface that fits the device in use ("DeviceSwitch" in scene
// files): the on-screen controls while the player plays by touch, things for
// the keyboard, mouse and gamepad (a crosshair, a quit button) otherwise. It
// reads the device from the interface's input layer every frame, so a desktop
// player who touches the screen gets the on-screen controls at once and loses
// them again at the next mouse movement or key. Put it on an object that
// stays shown (the in-play canvas): it runs only while its object is shown.

#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

/// Shows one list of objects for touch play and another for the rest.
class DeviceSwitch : public Component {
 public:
  /// Shown while the touch screen is the device in use, hidden otherwise.
  std::vector<Ref<Object>> touch;
  /// Shown while keys, the mouse or a gamepad are in use, hidden otherwise.
  std::vector<Ref<Object>> desktop;

  /// True while touch play is shown (no input layer: false).
  bool touchShown() const { return touchShown_; }

  void start() override { apply(); }
  void update() override { apply(); }
  static void reflect(TypeBuilder<DeviceSwitch>& t);

 private:
  void apply();
  bool touchShown_ = false;
};

}  // namespace vl
