#pragma once
// The sources of one scene, advanced once a frame after the late calls, and
// rendered by the sound device when the run has one (the window sets it in
// the run's devices, Scene::devices(); headless runs have none).

#include <vector>

#include "platform/core/Scene.hpp"

namespace vl {

class AudioSource;

class AudioSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  void add(AudioSource& source);
  void remove(AudioSource& source);
  void lateFrame() override;

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace vl
