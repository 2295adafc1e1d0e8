#pragma once
// Registers the render component types.

namespace vl {

class Assets;

/// Registers Camera, MeshRenderer, Light, DownsamplingEffect, PostProcessingEffect,
/// ParticleEmitter and ScreenTintEffect.
void registerRenderComponents();

}  // namespace vl
