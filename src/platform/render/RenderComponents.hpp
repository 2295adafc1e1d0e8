#pragma once
// Registers the render component types.

namespace vl {

class Assets;

/// Registers MeshRenderer, Light, DownsamplingEffect and PostProcessingEffect.
void registerRenderComponents();

}  // namespace vl
