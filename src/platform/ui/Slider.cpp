/*
 * Keeps a slider's value inside its range and makes its calls when the value changes. Drags,
 * setValue and setRange all pass through set, which constrains the number before comparing it with
 * the old one. awake constrains the scene's value directly instead.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

float Slider::constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Rounding can step past a fractional end, so the range is applied again: with ends 0 and 2.5,
  // 2.5 rounds to 3 and comes back to 2.5.
  if (wholeNumbers) v = std::clamp(std::round(v), lo, hi);
  return v;
}

void Slider::set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  float c = constrain(v);
  // Comparing the constrained value keeps a drag within one whole-number step silent: at 3, a drag
  // to 3.2 makes no calls.
  if (c == value_) return;
  value_ = c;
  if (notify) fire("onValueChanged", onValueChanged, Value(value_));
}

void Slider::setValue(float v) { set(v, true); }

void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setRange(float min, float max) {
  // Both ends must be stored before set runs, because constrain reads them.
  minValue = min;
  maxValue = max;
  set(value_, true);
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // Reversed ends work because both signs flip: from 10 to 0, the value 7.5 gives -2.5 / -10 =
  // 0.25.
  return span == 0.f ? 0.f : std::clamp((value_ - minValue) / span, 0.f, 1.f);
}

void Slider::awake() {
  // The scene's value is taken as it stands, without calls: nothing changed.
  if (std::isfinite(value_))
    value_ = constrain(value_);
  else
    value_ = constrain(minValue);
}

void Slider::dragTo(const UiPress& press, const ScreenRect& rect) {
  float width = rect.max.x - rect.min.x;
  if (!interactable || width <= 0.f) return;
  float t = std::clamp((press.position.x - rect.min.x) / width, 0.f, 1.f);
  // A press at x = 150 on a track from 100 to 300 has t = 0.25, which is 2.5 in a range of 0 to
  // 10.
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::pressBegan(const UiPress& press, const ScreenRect& rect) { dragTo(press, rect); }

void Slider::pressMoved(const UiPress& press, const ScreenRect& rect) { dragTo(press, rect); }

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.inherit<UiControl>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("backgroundColor", &Slider::backgroundColor)
      .field("fillColor", &Slider::fillColor)
      .field("handleColor", &Slider::handleColor)
      .op("SetValue", &Slider::SetValue);
}

}  // namespace vl
