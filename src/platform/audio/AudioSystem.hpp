#pragma once
// The sources of one scene, advanced once a frame after the late calls, and
// rendered by the sound device when the run has one.

#include <vector>

#include "platform/core/Scene.hpp"

namespace vl {

class AudioDevice;
class AudioSource;

class AudioSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  void add(AudioSource& source);
  void remove(AudioSource& source);
  void lateFrame() override;

  /// The device every scene's sources play through (null: silent). The app
  /// owns it; headless runs have none.
  static void setDevice(AudioDevice* device) { device_ = device; }

 private:
  std::vector<AudioSource*> sources_;
  static AudioDevice* device_;
};

}  // namespace vl
