#pragma once
// An on-screen button that stands for a named button of the input layer
// ("OnScreenButton" in scene files): the Jump and Crouch buttons of a touch
// screen. A press that lands on it reports the name pressed in that frame and
// held in every frame until it ends, through the input layer's report
// channel, so the game asks for "Jump" and does not care where it came from.
// Its look is the image on its object, darkened while pressed.

#include <string>

#include "platform/input/Input.hpp"
#include "platform/ui/UiControl.hpp"

namespace vl {

/// A named button on the screen.
class OnScreenButton : public UiControl {
 public:
  /// The input name it reports (the scene sets "Jump" or "Crouch"); empty: reports nothing.
  std::string buttonName;

  /// Presses on it that have not ended yet.
  int pressCount() const { return presses_; }

  void onDisable() override;
  static void reflect(TypeBuilder<OnScreenButton>& t);

 protected:
  void pressBegan(const UiPress& press, const ScreenRect& rect) override;
  void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) override;
  void routeEnd() override;

 private:
  Input* reportTo();

  int presses_ = 0;
  bool pressedThisPass_ = false;
  Input* input_ = nullptr;
  InputName name_;
};

}  // namespace vl
