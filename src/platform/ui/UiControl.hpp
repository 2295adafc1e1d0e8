#pragma once
// Controls: the interface components that take presses (buttons, sliders,
// toggles, the on-screen joystick and the touch-look pad). The UiSystem finds
// the control under a press and hands it the press from its start to its end.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

namespace vl {

/// One press the interface routed to a control: a touch, or the mouse's left button.
struct UiPress {
  /// The touch's id (unused for the mouse).
  PointerId id = 0;
  /// The press is the mouse's left button.
  bool mouse = false;
  /// Where it is now, window coordinates (y down).
  Vec2 position{0.f};
};

/// Base of the components that take presses.
class UiControl : public Component {
 public:
  /// Reacts to presses; a control that does not still takes (and so blocks)
  /// the presses that land on it. Default on.
  bool interactable = true;

  static void reflect(TypeBuilder<UiControl>& t);

 protected:
  friend class UiSystem;
  /// A press landed on this control; rect is the control's rectangle now.
  virtual void pressBegan(const UiPress& press, const ScreenRect& rect) { (void)press, (void)rect; }
  /// The press moved (or stayed) in a later frame.
  virtual void pressMoved(const UiPress& press, const ScreenRect& rect) { (void)press, (void)rect; }
  /// The press ended; over: it ended on this control, with nothing shown over it there.
  virtual void pressEnded(const UiPress& press, const ScreenRect& rect, bool over) {
    (void)press, (void)rect, (void)over;
  }
  /// Laid out again (each frame, and before drawing) at rect.
  virtual void placed(const ScreenRect& rect) { (void)rect; }
  /// Once per routing pass, before any press of the pass and after all of them.
  virtual void routeBegin() {}
  virtual void routeEnd() {}

  /// Makes every call of a list with the control's value; a call that cannot
  /// be made is logged with the object, component and field.
  void fire(std::string_view field, const std::vector<CallBinding>& calls, const Value& value);
};

/// The presses routed to one on-screen control, replayed into an input layer
/// of its own: the input layer's joystick and pad logic then follows only the
/// presses that reached the control, so a shown overlay keeps the others.
class PressFeed {
 public:
  PressFeed();
  /// Starts the feed's next frame (once per routing pass).
  void beginPass();
  void began(const UiPress& press);
  void moved(const UiPress& press);
  void ended(const UiPress& press);
  /// Ends every press in the feed at once (the control was hidden).
  void releaseAll();
  const Input& input() const { return input_; }

 private:
  Input input_;
  std::uint64_t frame_ = 0;
};

}  // namespace vl
