/*
 * Carries a scene switch on two signals that arrive separately: the load handle, which update
 * polls, and the closing clip's event, which calls OnAnimationOver. switchTo starts both and holds
 * the loaded scene back by clearing allowSceneActivation; OnAnimationOver sets it again.
 * loadingSceneOperation doubles as the busy flag, so switchTo, update and OnAnimationOver test it
 * before anything else. Two statics link the scenes: instance lets callers find the started
 * transition, and shouldPlayOpeningAnimation passes the wish for an opening animation on to the
 * next start.
 */
#include "levelflow/SceneTransition.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"

namespace vl {

namespace {
constexpr float kBarRate = 5.f;  // the bar closes this fraction of the gap per second
constexpr const char* kClosing = "sceneClosing";
constexpr const char* kOpening = "sceneOpening";
constexpr const char* kOver = "OnAnimationOver";
constexpr const char* kMainMenu = "MainMenu";
}  // namespace

Ref<SceneTransition> SceneTransition::instance;
bool SceneTransition::shouldPlayOpeningAnimation = false;

// Rounds by hand: 0.125 gives 12.5, a tie above the even 12, so it stays 12; 0.375 gives 37.5, a
// tie above the odd 37, so it becomes 38.
std::string SceneTransition::percentText(float progress) {
  const double x = double(progress) * 100.0;
  double whole = std::floor(x);
  const double rest = x - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1;
  return std::to_string(static_cast<long long>(whole)) + "%";
}

void SceneTransition::start() {
  instance = this;
  componentAnimation = getComponent<Animator>();
  Animator* animator = componentAnimation.get();
  if (!animator || !animator->controller) {
    logSceneProblem(*this, "",
                    "its object has no Animator with a state machine; switches from this scene happen at once");
  } else {
    // Searches the whole state machine once for the closing event. Without that event nothing
    // would release a held scene, so canAnimate then sends switches down the immediate path.
    for (const AnimatorState& state : animator->controller->states())
      if (state.clip)
        for (const AnimationEvent& e : state.clip->events())
          hasClosingEvent_ = hasClosingEvent_ || e.operation == kOver;
    if (!hasClosingEvent_)
      logSceneProblem(*this, "",
                      "no clip of its Animator's state machine \"" + animator->controller.path() +
                          "\" has the event \"OnAnimationOver\" that ends the closing animation; switches from this "
                          "scene happen at once");
  }
  if (shouldPlayOpeningAnimation) {
    if (canAnimate()) animator->setTrigger(kOpening);
    if (UiImage* bar = LoadingProgressBar.get()) bar->setFillAmount(1.f);
    // Cleared even when nothing could be animated, so one completed switch affects only one start.
    shouldPlayOpeningAnimation = false;
  }
}

// A true result also guarantees a non-null Animator, which switchTo relies on when it sets the
// closing trigger.
bool SceneTransition::canAnimate() const {
  Animator* animator = componentAnimation.get();
  return animator && animator->controller && hasClosingEvent_;
}

void SceneTransition::SwitchToScene(const std::string& sceneName, Component& caller) {
  // A transition that is inactive or disabled counts as missing, and the caller's engine loads the
  // scene instead.
  if (SceneTransition* t = instance.get(); t && t->isActiveAndEnabled()) {
    t->switchTo(sceneName);
    return;
  }
  logSceneProblem(caller, "",
                  "SceneTransition.SwitchToScene(\"" + sceneName +
                      "\"): this scene has no started SceneTransition; switching at once");
  caller.engine().scenes().loadScene(sceneName);
}

void SceneTransition::SwitchToSceneByName(const std::string& sceneName) { SwitchToScene(sceneName, *this); }

void SceneTransition::RestartScene() { SwitchToScene(scene().name(), *this); }

std::string SceneTransition::menuScene(const SceneManager& scenes) {
  const std::vector<std::string> names = scenes.names();
  const bool hasMainMenu = std::find(names.begin(), names.end(), kMainMenu) != names.end();
  // The empty test comes before front(), which needs at least one element. A list of "lvl001" and
  // "lvl002" gives "lvl001".
  return hasMainMenu || names.empty() ? kMainMenu : names.front();
}

void SceneTransition::SwitchToMenu() { SwitchToScene(menuScene(engine().scenes()), *this); }

void SceneTransition::switchTo(const std::string& sceneName) {
  if (loadingSceneOperation) {
    log().info("SceneTransition: the switch to \"" + loadingSceneOperation->sceneName() +
               "\" is under way; the switch to \"" + sceneName + "\" is ignored");
    return;
  }
  SceneManager& scenes = engine().scenes();
  // Tested before the trigger is set, so a wrong name never starts covering the current scene.
  if (scenes.indexOf(sceneName) < 0) {
    logSceneProblem(*this, "",
                    "there is no scene named \"" + sceneName + "\" in the scene list; the current scene stays");
    return;
  }
  if (!canAnimate()) {
    scenes.loadScene(sceneName);
    return;
  }
  componentAnimation->setTrigger(kClosing);
  loadingSceneOperation = scenes.loadSceneAsync(sceneName);
  if (!loadingSceneOperation) return;
  // Holds the new scene back until OnAnimationOver, however early the load finishes.
  loadingSceneOperation->allowSceneActivation = false;
  if (UiImage* bar = LoadingProgressBar.get()) bar->setFillAmount(0.f);
  if (UiText* label = LoadingPercentage.get()) label->text = percentText(0.f);
}

void SceneTransition::update() {
  AsyncSceneLoad* load = loadingSceneOperation.get();
  if (!load) return;
  if (load->failed()) {
    // The scene manager has logged why; uncover the scene that stays.
    loadingSceneOperation.reset();
    // OnAnimationOver may already have set the flag before the load failed; left set, it would
    // make a later scene open for a switch that never happened.
    shouldPlayOpeningAnimation = false;
    if (Animator* animator = componentAnimation.get()) animator->setTrigger(kOpening);
    return;
  }
  const float progress = load->progress();
  if (UiText* label = LoadingPercentage.get()) label->text = percentText(progress);
  if (UiImage* bar = LoadingProgressBar.get()) {
    // At 0.02 s a frame k is 0.1, so a bar at 0 with progress 0.5 moves to 0.05, then to 0.095.
    // The clamp stops frames longer than 0.2 s from overshooting the progress.
    const float k = std::clamp(time().deltaTime() * kBarRate, 0.f, 1.f);
    bar->setFillAmount(bar->fillAmount() + (progress - bar->fillAmount()) * k);
  }
}

void SceneTransition::OnAnimationOver() {
  // The event fires each time the closing clip ends; without a switch under way there is nothing to complete.
  if (!loadingSceneOperation) return;
  // Set before activation is allowed, because the next scene's start reads it.
  shouldPlayOpeningAnimation = true;
  loadingSceneOperation->allowSceneActivation = true;
}

std::string SceneTransition::loadingSceneName() const {
  return loadingSceneOperation ? loadingSceneOperation->sceneName() : std::string();
}

void SceneTransition::onDestroy() {
  // If another transition has registered itself meanwhile, its entry must survive this one's
  // destruction.
  if (instance.get() == this) instance = nullptr;
}

// The operation "SwitchToScene" is bound to SwitchToSceneByName, which supplies the caller that
// the static function needs.
void SceneTransition::reflect(TypeBuilder<SceneTransition>& t) {
  using C = SceneTransition;
  t.field("LoadingPercentage", &C::LoadingPercentage)
      .field("LoadingProgressBar", &C::LoadingProgressBar)
      .state("componentAnimation", &C::componentAnimation)
      .property("loadingSceneName", &C::loadingSceneName)
      .property("shouldPlayOpeningAnimation", &C::openingFlag)
      .op("SwitchToScene", &C::SwitchToSceneByName)
      .op("RestartScene", &C::RestartScene)
      .op("SwitchToMenu", &C::SwitchToMenu)
      .op("OnAnimationOver", &C::OnAnimationOver);
}

}  // namespace vl
