/*
 * Describes a scene light to the renderer and keeps it on the scene's RenderSystem list while it
 * is enabled.
 */
#include "platform/render/Light.hpp"

#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {

// Built anew on each call, so it follows the object as it turns; the alpha of both colours is
// dropped.
LightDef Light::def() const {
  LightDef d;
  d.direction = object().forward();
  d.color = {color.r, color.g, color.b};
  d.intensity = intensity;
  d.ambient = {ambient.r, ambient.g, ambient.b};
  return d;
}

void Light::onEnable() { scene().system<RenderSystem>().add(*this); }

// The lookup may find no system, and then there is nothing to leave.
void Light::onDisable() {
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->remove(*this);
}

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .range(Range::atLeast(0))
      .field("ambient", &Light::ambient);
}

}  // namespace vl
