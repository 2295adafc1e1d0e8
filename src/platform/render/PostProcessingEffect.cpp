#include "platform/render/PostProcessingEffect.hpp"

namespace vl {

PostProcessDef PostProcessingEffect::def() const {
  return {.exposure = exposure,
          .saturation = saturation,
          .contrast = contrast,
          .lift = lift,
          .gamma = gamma,
          .gain = gain,
          .vignette = vignette,
          .antialias = antialias};
}

void PostProcessingEffect::reflect(TypeBuilder<PostProcessingEffect>& t) {
  t.field("exposure", &PostProcessingEffect::exposure)
      .field("saturation", &PostProcessingEffect::saturation)
      .field("contrast", &PostProcessingEffect::contrast)
      .field("lift", &PostProcessingEffect::lift)
      .field("gamma", &PostProcessingEffect::gamma)
      .field("gain", &PostProcessingEffect::gain)
      .field("vignette", &PostProcessingEffect::vignette)
      .field("antialias", &PostProcessingEffect::antialias);
}

}  // namespace vl
