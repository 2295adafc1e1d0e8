#pragma once
// A collect volume (a pickup). The player's first entry counts one collected
// object on the level's statistics, plays the pickup sound through an
// optional source and hides the pickup's own object; later entries count
// nothing. Other colliders are ignored.

#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;
class GameMode_statistics;

class CollectTrigger : public Component {
 public:
  /// The level's statistics component; scene, required.
  Ref<GameMode_statistics> gmStats;
  /// Plays its clip when the pickup is collected; optional. It must not sit
  /// on the pickup's own object, which is hidden at once.
  Ref<AudioSource> collectSound;

  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<CollectTrigger>& t);

 private:
  bool collected = false;
};

}  // namespace vl
