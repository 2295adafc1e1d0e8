#pragma once
// Game time. Frame work reads the scaled frame time; waits of routines and
// delayed calls count scaled game time, so a time scale of 0 holds them.

#include <cstdint>

namespace vl {

/// Everything of the clocks that decides what the next frames do: a recorded
/// run keeps it from the moment its level started and a replay starts from it.
struct ClockState {
  double time = 0, unscaledTime = 0, accumulator = 0;
  float timeScale = 1.f, fixedDeltaTime = 0.02f;
  friend bool operator==(const ClockState&, const ClockState&) = default;
};

/// The clocks of a run. The engine advances them; components read and write
/// the time scale and the fixed step length.
class Time {
 public:
  /// Longest frame the loop accepts, seconds; a stall cannot spiral into
  /// hundreds of fixed steps.
  static constexpr double kMaxFrame = 0.33;

  /// Scaled frame time in seconds; inside a fixed step, the fixed step length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : float(delta_); }
  /// Scaled frame time in seconds, also inside a fixed step (where
  /// deltaTime() gives the step length).
  float frameDeltaTime() const { return float(delta_); }
  /// Frame time in real seconds, unaffected by the time scale.
  float unscaledDeltaTime() const { return float(unscaledDelta_); }
  float timeScale() const { return timeScale_; }
  /// Negative and non-finite values are taken as 0.
  void setTimeScale(float scale);
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// Values below 0.0001 s are raised to it, except 0, which stops the steps.
  void setFixedDeltaTime(float seconds);
  /// Game clock: scaled seconds since the run started.
  double time() const { return time_; }
  /// Real seconds since the run started (advanced by the engine's frames).
  double unscaledTime() const { return unscaledTime_; }
  /// Frames started since the run began (the first frame is 1).
  std::uint64_t frameCount() const { return frame_; }
  bool inFixedStep() const { return inFixedStep_; }
  /// How far the game clock has run into the next fixed step, 0…1 (1 when
  /// the steps are stopped): where drawing blends the last two steps.
  float stepFraction() const;

  /// Starts a frame of realSeconds (capped at kMaxFrame).
  void beginFrame(double realSeconds);
  /// True, and the step's time taken from the frame, while the frame still
  /// owes a fixed step. Reads the fixed step length afresh each time, so a
  /// change made inside a step applies to the next one.
  bool takeFixedStep();
  void setInFixedStep(bool on) { inFixedStep_ = on; }

  /// The clocks now, and the clocks set back to such a moment (between
  /// frames; the frame count goes on).
  ClockState clockState() const { return {time_, unscaledTime_, accumulator_, timeScale_, fixedDeltaTime_}; }
  void restoreClock(const ClockState& c);

 private:
  double delta_ = 0, unscaledDelta_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  double accumulator_ = 0;
  float timeScale_ = 1.f;
  float fixedDeltaTime_ = 0.02f;
  std::uint64_t frame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace vl
