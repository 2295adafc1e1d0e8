#pragma once
// What a scene and the program run's RunSession tell each other: which
// session met the scene, whether the level's best run in this mode can be
// watched, and the pause menu's ask to watch it.

#include <cstdint>

#include "platform/core/Scene.hpp"

namespace vl {

class RunLink : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;
  /// The session that met the scene (0: none yet): a scene without it is new.
  std::uint64_t session = 0;
  /// A best run of this level and mode is kept and can be watched now.
  bool bestKept = false;
  /// Watch it from the next frame on (WatchBestRun; the session takes it up).
  bool watchAsked = false;
};

}  // namespace vl
