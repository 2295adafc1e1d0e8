/*
 * Turns the component's editable colours and distances into the SkyDef and FogDef used for
 * drawing, and keeps the component entered with the scene's RenderSystem from onEnable() to
 * onDisable().
 */
#include "platform/render/Environment.hpp"

#include <algorithm>

#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {

namespace {
// Drops alpha and converts nothing, so the result is still sRGB.
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
}  // namespace

SkyDef Environment::sky() const {
  return {.zenith = rgb(zenith),
          .horizon = rgb(horizon),
          .ground = rgb(ground),
          .sun = sun,
          .groundBounce = rgb(groundBounce)};
}

FogDef Environment::fogDef() const {
  FogDef f;
  // A fog that ends where it starts (or before) would hide everything at once.
  f.on = fog && fogEnd > fogStart && fogEnd > 0;
  // Alpha is a switch here, not a strength: 0.1 uses fogColor in full.
  f.color = fogColor.a > 0 ? rgb(fogColor) : rgb(horizon);
  // The test above uses the unclamped start, but as it also wants fogEnd above 0, the end stays
  // beyond the clamped start: -10 and 5 become 0 and 5.
  f.start = std::max(0.f, fogStart);
  f.end = fogEnd;
  return f;
}

void Environment::onEnable() { scene().system<RenderSystem>().add(*this); }

void Environment::onDisable() {
  // The lookup can come back null, and then there is nothing to leave.
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->remove(*this);
}

void Environment::reflect(TypeBuilder<Environment>& t) {
  t.field("zenith", &Environment::zenith)
      .field("horizon", &Environment::horizon)
      .field("ground", &Environment::ground)
      .field("sun", &Environment::sun)
      .field("groundBounce", &Environment::groundBounce)
      .field("fog", &Environment::fog)
      .field("fogColor", &Environment::fogColor)
      .field("fogStart", &Environment::fogStart)
      .range(Range::atLeast(0))
      .field("fogEnd", &Environment::fogEnd)
      .range(Range::atLeast(0));
}

}  // namespace vl
