#pragma once
// The run's output devices: the renderer the scenes draw with and the sound
// device their sources play through. The app sets them while its window is
// open; a headless run, and a bare scene in a test, has none. Per-scene
// systems reach them through their scene (Scene::devices()).

#include <cstdint>

namespace vl {

class AudioDevice;
class Renderer;

class RunDevices {
 public:
  /// The renderer every scene of the run draws with; null draws nothing.
  Renderer* renderer() const { return renderer_; }
  /// The sound device; null plays silently.
  AudioDevice* audio() const { return audio_; }
  /// Changes each time a different renderer is set (0: none was ever set), so
  /// drawing copies made for a renderer that has gone are recognised as stale.
  std::uint64_t rendererEpoch() const { return rendererEpoch_; }

  /// Set when the window's renderer is made; cleared before it goes.
  void setRenderer(Renderer* renderer) {
    if (renderer == renderer_) return;
    renderer_ = renderer;
    ++rendererEpoch_;
  }
  void setAudio(AudioDevice* audio) { audio_ = audio; }

 private:
  Renderer* renderer_ = nullptr;
  AudioDevice* audio_ = nullptr;
  std::uint64_t rendererEpoch_ = 0;
};

}  // namespace vl
