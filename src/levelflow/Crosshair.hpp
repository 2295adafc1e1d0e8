#pragma once
// A small mark at the middle of the screen to aim jumps by: a setting of its
// own, stored under "crosshair" (0 never chosen, 1 on, 2 off). Never chosen,
// it shows while keys, the mouse or a gamepad are in use and hides for touch
// play, where the thumbs cover the screen. A toggle (the controls panel's)
// shows the setting and changes it through SetCrosshair.

#include "platform/core/Registry.hpp"

namespace vl {

class Toggle;

class Crosshair : public Component {
 public:
  /// The mark; set in the scene.
  Ref<Object> mark;
  /// The toggle that shows and changes the setting; none: no toggle.
  Ref<Toggle> toggle;

  /// Stores the choice (on or off) and saves; the mark follows at once.
  void SetCrosshair(bool on);
  /// The mark is to be shown now.
  bool shown() const;

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<Crosshair>& t);

 private:
  void apply();
  int choice_ = 0;
};

}  // namespace vl
