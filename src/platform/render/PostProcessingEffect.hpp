#pragma once
// The post-processing component of a camera ("PostProcessingEffect" in
// scene files): while it is enabled on the drawing camera's object, the
// final pass runs the chain (edge smoothing, exposure, tone mapping, colour
// grade, saturation and contrast, vignette); disabled or absent, the scene's light
// is only clipped to the screen's range. The graphics settings enable and
// disable it.

#include "platform/core/Registry.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

/// The camera's post-processing chain; its enabled state turns it on and off.
class PostProcessingEffect : public Component {
 public:
  /// Multiplies the scene's light before tone mapping; default 1.
  float exposure = 1.f;
  /// 1 leaves colours, 0 is grey, above 1 more vivid; default 1.12.
  float saturation = 1.12f;
  /// Around mid grey, 1 leaves the picture; default 1.06.
  float contrast = 1.06f;
  /// Colour grade per channel: raises the darks; default (0, 0, 0).
  Vec3 lift{0.f};
  /// Colour grade per channel: above 1 brightens the mid tones; default (1, 1, 1).
  Vec3 gamma{1.f};
  /// Colour grade per channel: scales the lights; default (1, 1, 1).
  Vec3 gain{1.f};
  /// How much the corners darken, 0…1; default 0.3.
  float vignette = 0.3f;
  /// Smooth the stair-steps of edges (a fast approximate anti-aliasing pass
  /// at the render resolution); default on.
  bool antialias = true;

  /// The chain's settings as the renderer takes them.
  PostProcessDef def() const;

  static void reflect(TypeBuilder<PostProcessingEffect>& t);
};

}  // namespace vl
