#pragma once
// Render settings of the whole run: they belong to no scene and outlast
// every scene change. The renderer takes them up each frame.

#include "platform/render/RenderTypes.hpp"

namespace vl {

/// The run's global render settings.
struct RenderSettings {
  /// The global shadow quality: None skips the shadow pass, Hard draws one
  /// sharp-edged shadow map. Starts at Hard.
  static ShadowQuality shadowQuality;
};

}  // namespace vl
