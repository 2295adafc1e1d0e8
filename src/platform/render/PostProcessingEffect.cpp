/*
 * Hands the camera's picture settings to the renderer as a plain struct and names them, with their
 * limits, for scene files.
 */
#include "platform/render/PostProcessingEffect.hpp"

namespace vl {

PostProcessDef PostProcessingEffect::def() const {
  // Values pass through unchanged, so one set from code is not held to the limits in reflect.
  // Designated initialisers must keep the order in which PostProcessDef declares its members.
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
      .range(Range::atLeast(0))
      .field("saturation", &PostProcessingEffect::saturation)
      .range(Range::atLeast(0))
      .field("contrast", &PostProcessingEffect::contrast)
      .range(Range::atLeast(0))
      .field("lift", &PostProcessingEffect::lift)
      .field("gamma", &PostProcessingEffect::gamma)
      .range(Range::above(0).orElse(1))
      .field("gain", &PostProcessingEffect::gain)
      .field("vignette", &PostProcessingEffect::vignette)
      .range(Range::between(0, 1))
      .field("antialias", &PostProcessingEffect::antialias);
}

}  // namespace vl
