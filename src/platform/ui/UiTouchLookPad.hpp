#pragma once
// The touch-look pad ("TouchLookPad" in scene files): the input layer's
// TouchLookPad over its element's rectangle, fed only the presses that land
// on it. The look reads delta() through a reference. It draws nothing; give
// its object an image to show it.

#include "platform/input/TouchLookPad.hpp"
#include "platform/ui/UiControl.hpp"

namespace vl {

/// The touch-look pad.
class UiTouchLookPad : public UiControl {
 public:
  /// Movement of the press held on the pad since the previous frame, window
  /// coordinates, x right and y up; (0, 0) when nothing is held and in the
  /// frame a press begins.
  Vec2 delta() const { return pad_.delta(); }
  bool pressed() const { return pad_.pressed(); }

  /// A movement that stands in for the pointer's until cleared: headless
  /// runs set the script's look movement here each frame.
  void setScriptDelta(Vec2 d) { pad_.setDelta(d); }
  void clearScriptDelta() { pad_.clearDelta(); }

  void onDisable() override;
  static void reflect(TypeBuilder<UiTouchLookPad>& t);

 protected:
  void placed(const ScreenRect& rect) override;
  void routeBegin() override { feed_.beginPass(); }
  void routeEnd() override;
  void pressBegan(const UiPress& press, const ScreenRect& rect) override;
  void pressMoved(const UiPress& press, const ScreenRect& rect) override;
  void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) override;

 private:
  TouchLookPad pad_;
  PressFeed feed_;
};

}  // namespace vl
