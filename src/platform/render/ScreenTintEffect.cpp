/*
 * Enlists the tint with its scene's RenderSystem while enabled, and describes its colour and
 * strength for reflection.
 */
#include "platform/render/ScreenTintEffect.hpp"

#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {

void ScreenTintEffect::onEnable() { scene().system<RenderSystem>().add(*this); }

// Uses findSystem, whose result may be null; with no RenderSystem found, the removal is skipped.
void ScreenTintEffect::onDisable() {
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->remove(*this);
}

void ScreenTintEffect::reflect(TypeBuilder<ScreenTintEffect>& t) {
  t.field("color", &ScreenTintEffect::color).field("strength", &ScreenTintEffect::strength).range(Range::between(0, 1));
}

}  // namespace vl
