/*
 * Advances the scaled and real clocks once per frame and banks the scaled time in an accumulator,
 * which takeFixedStep() pays out one step at a time; what remains gives stepFraction().
 */
#include "Time.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

void Time::setTimeScale(float scale) { timeScale_ = std::isfinite(scale) && scale > 0.f ? scale : 0.f; }

void Time::setFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.f)
    fixedDeltaTime_ = 0.f;
  else
    fixedDeltaTime_ = std::max(seconds, 0.0001f);
}

void Time::beginFrame(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  // The cap comes before the scale, so at scale 2 a long stall can still add 0.66 s of game time.
  unscaledDelta_ = std::min(realSeconds, kMaxFrame);
  delta_ = unscaledDelta_ * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;
  accumulator_ += delta_;
  ++frame_;
}

void Time::restoreClock(const ClockState& c) {
  time_ = c.time;
  unscaledTime_ = c.unscaledTime;
  accumulator_ = c.accumulator;
  setTimeScale(c.timeScale);
  setFixedDeltaTime(c.fixedDeltaTime);
}

float Time::stepFraction() const {
  if (fixedDeltaTime_ <= 0.f) return 1.f;
  return float(std::clamp(accumulator_ / double(fixedDeltaTime_), 0.0, 1.0));
}

bool Time::takeFixedStep() {
  if (fixedDeltaTime_ <= 0.f) return false;
  const double step = fixedDeltaTime_;
  // A small tolerance so that 0.02 s frames give exactly one step each
  // despite the rounding of the accumulated sum.
  if (accumulator_ + step * 1e-6 < step) return false;
  // The tolerance can admit a step slightly early, which would leave a tiny negative remainder
  // without the clamp.
  accumulator_ = std::max(0.0, accumulator_ - step);
  return true;
}

}  // namespace vl
