#pragma once
// The finish volume of a level. When the player walks in, the level is over:
// the in-play interface and the player's body go away, the level-complete
// screen shows, movement and look stop, the music restarts from silence and
// swells to half volume over 8 s of game time, and the level's progress key is
// set to 1 and saved. Other level objects read isLevelEnd (the lava stops on it).

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class AudioSource;
class Pure_FPP_Camera;
class Pure_FPP_Controller;

class EndLevelTrigger : public Component {
 public:
  /// Background layer of the level-complete screen; scene.
  Ref<Object> LevelComplete_CanvasBg;
  /// The level-complete screen; scene.
  Ref<Object> LevelComplete_Canvas;
  /// The on-screen movement joystick; scene.
  Ref<Object> Joystick;
  /// The in-play interface (buttons, counters); scene.
  Ref<Object> GameplayCanvas;
  /// The player's movement controller, disabled at the finish; scene.
  Ref<Pure_FPP_Controller> PureFPP;
  /// The player's look, disabled at the finish; scene.
  Ref<Pure_FPP_Camera> PureFPPCamera;
  /// The player's visible body, hidden at the finish; scene.
  Ref<Object> PlayerModel;
  /// The level's music source, faded from 0 to 0.5 at the finish; scene.
  Ref<AudioSource> MusicSinXbg;
  /// True once the player has reached the finish; false from the scene's start until then.
  bool isLevelEnd = false;
  /// This level's progress key, one of the eleven "season1_…" keys; scene.
  std::string keySaveLevel;

  /// Fades `source` linearly from its current volume to `targetVolume` over
  /// `duration` seconds of scaled game time; the first step runs at once.
  Routine StartFade(Ref<AudioSource> source, float duration, float targetVolume);

  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<EndLevelTrigger>& t);

 private:
  void finishLevel();
};

}  // namespace vl
