#pragma once
// The flash of a hammer trap: its strike (an event of the hammer's animation,
// bound to HammerBump) shows the particle effect, and the effect goes off one
// second of game time later. The effect object is hidden when the level starts.

#include "platform/core/Registry.hpp"

namespace vl {

class TrapEventFx : public Component {
 public:
  /// The object that holds the effect (a ParticleEmitter with a burst); scene, required.
  Ref<Object> particleFX;

  /// Shows the effect and hides it again 1 s of scaled game time later.
  /// A second strike within that second does not put the end off: the
  /// first scheduled hide ends it.
  void HammerBump();

  void awake() override;
  void start() override;

  static void reflect(TypeBuilder<TrapEventFx>& t);

 private:
  void cancelFX();
  bool sound_ = false;
};

}  // namespace vl
