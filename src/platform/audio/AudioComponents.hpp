#pragma once
// Registers the audio component types and asset kinds (clips, mixers).

namespace vl {

class Assets;

/// Registers AudioSource.
void registerAudioComponents();
/// Registers the asset kinds "clip" (WAV, OGG, FLAC) and "mixer" (JSON).
void registerAudioAssets(Assets& assets);

}  // namespace vl
