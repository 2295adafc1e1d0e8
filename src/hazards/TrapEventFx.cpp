/*
 * Shows the effect object on a strike and hides it through a delayed call; start runs the same
 * hide, so the level opens without the flash.
 */
#include "hazards/TrapEventFx.hpp"

namespace vl {

namespace {
constexpr float kEffectSeconds = 1.f;
}

void TrapEventFx::awake() { sound_ = sceneValuesSound(*this); }

void TrapEventFx::start() { cancelFX(); }

void TrapEventFx::HammerBump() {
  Object* fx = particleFX.get();
  if (!sound_ || !fx) return;
  fx->setActive(true);
  // The string is the name under which reflect registers cancelFX, so rename both together.
  invoke("cancelFX", kEffectSeconds);
}

void TrapEventFx::cancelFX() {
  if (Object* fx = particleFX.get()) fx->setActive(false);
}

void TrapEventFx::reflect(TypeBuilder<TrapEventFx>& t) {
  t.field("particleFX", &TrapEventFx::particleFX)
      .required()
      .op("HammerBump", &TrapEventFx::HammerBump)
      .op("cancelFX", &TrapEventFx::cancelFX);
}

}  // namespace vl
