#pragma once
// Registers the animator component type and the animation asset kinds.

namespace vl {

class Assets;

/// Registers the Animator component type (once).
void registerAnimationComponents();
/// Registers the "animation" (clip) and "animator" (state machine) asset kinds.
void registerAnimationAssets(Assets& assets);

}  // namespace vl
