#pragma once
// The first seconds of a level tell the controls of the device in use: the
// keys, the gamepad's buttons or the on-screen controls. Each is an object of
// the level's interface; the hint shows the one for the device the player is
// using (and changes with it) until its time has passed, then hides them all.
// The time counts scaled game time and the hint runs only while its object is
// shown, so the pause holds it.

#include "platform/core/Registry.hpp"

namespace vl {

class ControlsHint : public Component {
 public:
  /// Shown while keys and the mouse are in use; set in the scene.
  Ref<Object> keys;
  /// Shown while a gamepad is in use; set in the scene.
  Ref<Object> gamepad;
  /// Shown while the touch screen is in use; set in the scene.
  Ref<Object> touch;
  /// How long the hint stays; default 8, seconds of game time.
  float seconds = 8;

  /// Seconds the hint has been up.
  float shownFor() const { return shownFor_; }

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<ControlsHint>& t);

 private:
  void show();
  float shownFor_ = 0;
  bool over_ = false;
};

}  // namespace vl
