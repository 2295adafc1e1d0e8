#pragma once
// Shakes the object it sits on (the first-person camera). When enabled it
// records the object's local position; while it stays enabled, every frame in
// which shakeDuration is above 0 puts the object at that position plus a
// random point within shakeAmount, and lowers shakeDuration by the frame time
// × decreaseFactor. At 0 the object stays at the recorded position. With
// the player's shake switched off (RenderSettings::shake) it stays there all
// along, the duration still running down.

#include "platform/core/Registry.hpp"

namespace vl {

class CameraShake : public Component {
 public:
  /// Seconds of shaking left, counted down in scaled game time × decreaseFactor; default 0 (at rest).
  float shakeDuration = 0;
  /// Radius of the random offset, in the parent's units; default 0.7.
  float shakeAmount = 0.7f;
  /// How fast shakeDuration runs down: seconds of duration per second of game time; default 1.
  float decreaseFactor = 1;

  /// Puts the object back at the position recorded when the component was enabled.
  void ResetPosition();
  /// The local position recorded when the component was last enabled.
  Vec3 originalPosition() const { return originalPos_; }

  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<CameraShake>& t);

 private:
  Vec3 originalPos_{0};
};

}  // namespace vl
