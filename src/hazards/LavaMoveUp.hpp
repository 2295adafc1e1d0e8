#pragma once
// Rising lava: a trigger volume that rises from where it was placed at a
// constant speed in scaled game time and kills the player on contact. It
// waits one second after the level starts, freezes while the player is dead,
// goes back to its start at the respawn (and, while the player is still
// protected, every frame after it, so it cannot creep up), and stops for good
// when the level is finished.
//
//   situation                                   lava
//   first second of the scene                   still at its start
//   player alive, level not finished            rises at speedMove
//   player dead, before the respawn             frozen where it was
//   respawn done (isLiveActive true)            back at its start, rising again
//   level finished                              stopped (back at its start if
//                                               the player had died before)

#include "platform/core/Registry.hpp"

namespace vl {

class EndLevelTrigger;
class PlayerHealth;

class LavaMoveUp : public Component {
 public:
  /// The level's finish volume; its isLevelEnd stops the lava; scene, required.
  Ref<EndLevelTrigger> endLvlTrigger;
  /// Rise speed, world units per second of scaled game time; default 0.
  float speedMove = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<LavaMoveUp>& t);

 private:
  void firstLaunchLevel();

  /// The player's death-and-respawn component, found by the tag "Player" at start.
  Ref<vl::PlayerHealth> PlayerHealth;
  /// World position of the lava when the scene started.
  Vec3 startPosLava{0};
  /// True while the lava does not rise; true until the first second is over.
  bool isStopMove = true;
  bool sound_ = false;
};

}  // namespace vl
