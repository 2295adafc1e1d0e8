/*
 * Enters the eight render component classes in the one TypeRegistry, each under its own name as
 * text.
 */
#include "platform/render/RenderComponents.hpp"

#include "platform/core/Registry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/ScreenTintEffect.hpp"

namespace vl {

void registerRenderComponents() {
  // The lambda runs when this static is first initialised, so a second call adds nothing and no
  // name is registered twice, even if two threads call at once.
  static const bool once = [] {
    TypeRegistry& t = TypeRegistry::instance();
    t.add<Camera>("Camera");
    t.add<MeshRenderer>("MeshRenderer");
    t.add<Light>("Light");
    t.add<Environment>("Environment");
    t.add<DownsamplingEffect>("DownsamplingEffect");
    t.add<PostProcessingEffect>("PostProcessingEffect");
    t.add<ParticleEmitter>("ParticleEmitter");
    t.add<ScreenTintEffect>("ScreenTintEffect");
    return true;
  }();
  (void)once;
}

}  // namespace vl
