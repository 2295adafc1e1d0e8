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
  /// The player's comfort choice: the death's camera shake and shaking
  /// objects move what is seen. Off, they keep their time (and their sound)
  /// but hold still. Starts on.
  static bool shake;
  /// How strongly the screen effects show, 0…1: slow motion's tint and the
  /// post-processing vignette are drawn at this fraction of their own
  /// strength. Starts at 1.
  static float screenEffects;
};

}  // namespace vl
