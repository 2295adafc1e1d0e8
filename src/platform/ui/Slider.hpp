#pragma once
// A horizontal slider: a value within a range, set by dragging along it (the
// left end is the minimum) or by code; every change of the value makes the
// slider's calls with the new value.

#include <vector>

#include "platform/ui/UiControl.hpp"

namespace vl {

/// A slider.
class Slider : public UiControl {
 public:
  /// The ends of the range; default 0 and 1. Reversed ends work as the same range.
  float minValue = 0.f;
  float maxValue = 1.f;
  /// The value is rounded to whole numbers; default off.
  bool wholeNumbers = false;
  /// The calls each change makes; a binding without a fixed argument gets the
  /// new value (a float). Default none.
  std::vector<CallBinding> onValueChanged;
  /// Colours of the track, of its filled part and of the handle.
  Color backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};
  Color fillColor{0.35f, 0.62f, 1.f, 1.f};
  Color handleColor{1.f, 1.f, 1.f, 1.f};

  /// The value; the scene sets it as "value" (default 0), kept in the range.
  float value() const { return value_; }
  /// Sets the value kept within the range (and rounded when wholeNumbers);
  /// the calls are made only when that changes the value. Not-a-number and
  /// infinities are ignored.
  void setValue(float v);
  /// The same, without the calls.
  void setValueWithoutNotify(float v);
  /// New ends; a value now outside the range moves inside it (with the calls).
  void setRange(float min, float max);
  /// The value as a fraction of the range, 0 at minValue, 1 at maxValue.
  float normalizedValue() const;

  void SetValue(float v) { setValue(v); }

  void awake() override;
  static void reflect(TypeBuilder<Slider>& t);

 protected:
  void pressBegan(const UiPress& press, const ScreenRect& rect) override;
  void pressMoved(const UiPress& press, const ScreenRect& rect) override;

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void dragTo(const UiPress& press, const ScreenRect& rect);

  float value_ = 0.f;
};

}  // namespace vl
