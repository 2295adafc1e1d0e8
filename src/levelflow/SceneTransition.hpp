#pragma once
// The transition between scenes. SwitchToScene plays the closing animation
// over the current scene and loads the next one in the background while the
// percentage and the bar fill up; the new scene replaces the old one only once
// the closing animation has ended (its last event calls OnAnimationOver), and
// then plays its opening animation. The animations are clips of the Animator
// on the transition's own object (triggers "sceneClosing" and "sceneOpening").
//
//   idle -> closing and loading (SwitchToScene) -> waiting for the animation
//        -> replacing (OnAnimationOver) -> the new scene opens, its transition idle
//
// One switch at a time: a second SwitchToScene while one is under way is
// ignored with a log line. Without a started transition in the scene, or one
// whose object cannot play the closing animation to its event, a switch logs
// an error and happens at once. A name not in the scene list logs an error
// and the current scene stays. A load that fails opens the current scene again.

#include <memory>
#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class Animator;
class AsyncSceneLoad;
class SceneManager;
class UiImage;
class UiText;

class SceneTransition : public Component {
 public:
  /// Shows the load progress as a whole percentage ("46%"); scene.
  Ref<UiText> LoadingPercentage;
  /// The progress bar (its fill amount, 0…1), lagging behind the progress; scene.
  Ref<UiImage> LoadingProgressBar;
  /// The transition of the current scene; set when that scene starts.
  static Ref<SceneTransition> instance;
  /// A switch has just completed: the next scene plays its opening animation.
  /// False when the program starts.
  static bool shouldPlayOpeningAnimation;

  /// Switches to the named scene through the transition of the current scene.
  /// `caller` is the component asking: its engine switches at once (after an
  /// error line) when the scene has no started transition.
  static void SwitchToScene(const std::string& sceneName, Component& caller);
  /// The same, for interface controls and animation events bound to the transition.
  void SwitchToSceneByName(const std::string& sceneName);
  /// Switches to the scene it is in again (a level's restart control).
  void RestartScene();
  /// Switches to "MainMenu", or to the first scene of the scene list while
  /// there is no "MainMenu" (a level's menu control).
  void SwitchToMenu();
  /// The scene a level's menu controls lead to: "MainMenu", or the first
  /// scene of the list while the list has no "MainMenu".
  static std::string menuScene(const SceneManager& scenes);
  /// Called by the event at the end of the closing animation: completes the switch.
  void OnAnimationOver();

  /// The percentage shown for a progress of 0…1: rounded to the nearest whole
  /// number, halves to the even neighbour ("12%" for 0.125, "14%" for 0.135).
  static std::string percentText(float progress);

  void start() override;
  void update() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<SceneTransition>& t);

 private:
  void switchTo(const std::string& sceneName);
  bool canAnimate() const;
  // For the dump: the scene being loaded ("" when idle) and the static flag.
  std::string loadingSceneName() const;
  bool openingFlag() const { return shouldPlayOpeningAnimation; }

  Ref<Animator> componentAnimation;
  std::shared_ptr<AsyncSceneLoad> loadingSceneOperation;
  bool hasClosingEvent_ = false;
};

}  // namespace vl
