/*
 * Runs the finish of a level when the player's collider enters. start() hides the completion
 * screen and checks the progress key; finishLevel() swaps the interface, turns off the player's
 * components, starts the music fade and stores the progress. The fade is a named routine that
 * carries on over later frames, while the rest happens within one call.
 */
#include "levelflow/EndLevelTrigger.hpp"

#include <algorithm>

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "player/PlayerTag.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

namespace {
constexpr float kFadeSeconds = 8.f;
constexpr float kFadeVolume = 0.5f;
constexpr const char* kFadeRoutine = "StartFade";
}  // namespace

void EndLevelTrigger::start() {
  hideObject(LevelComplete_CanvasBg);
  hideObject(LevelComplete_Canvas);
  isLevelEnd = false;
  // This only reports. The level still plays, and finishLevel() tests the key again before
  // storing.
  if (!isProgressKey(keySaveLevel))
    logSceneProblem(
        *this, "keySaveLevel",
        "\"" + keySaveLevel +
            "\" is not a level's progress key; use one of \"season1_TrainingBegin\" ... \"season1_TrashRock\"");
}

void EndLevelTrigger::onTriggerEnter(Component& other) {
  if (other.object().compareTag(playerTag())) finishLevel();
}

void EndLevelTrigger::finishLevel() {
  hideObject(Joystick);
  showObject(LevelComplete_CanvasBg);
  hideObject(GameplayCanvas);
  showObject(LevelComplete_Canvas);
  if (Pure_FPP_Controller* c = PureFPP.get()) c->setEnabled(false);
  if (Pure_FPP_Camera* c = PureFPPCamera.get()) c->setEnabled(false);
  hideObject(PlayerModel);
  if (AudioSource* music = MusicSinXbg.get()) {
    // Must come before the routine starts, because StartFade() takes its starting volume from the
    // source.
    music->volume = 0;
    // A second entry starts the fade over; two fades would fight over the volume.
    stopRoutine(kFadeRoutine);
    startRoutine(StartFade(MusicSinXbg, kFadeSeconds, kFadeVolume), kFadeRoutine);
  }
  isLevelEnd = true;
  // An unknown key was reported at the start; the store only ever holds the table's keys.
  if (isProgressKey(keySaveLevel)) storeInt(engine().prefs(), keySaveLevel, 1);
}

Routine EndLevelTrigger::StartFade(Ref<AudioSource> source, float duration, float targetVolume) {
  float elapsed = 0;
  const float startVolume = source ? source->volume : 0.f;
  while (elapsed < duration) {
    elapsed += time().frameDeltaTime();
    const float t = std::clamp(duration > 0 ? elapsed / duration : 1.f, 0.f, 1.f);
    // The source is looked up again on each step, since it may be gone after a wait. From 0 to 0.5
    // over 8 s, 2 s elapsed gives t = 0.25 and a volume of 0.125; the clamp stops the last step
    // from overshooting.
    if (AudioSource* s = source.get()) s->volume = startVolume + (targetVolume - startVolume) * t;
    co_await NextFrame{};
  }
}

void EndLevelTrigger::reflect(TypeBuilder<EndLevelTrigger>& t) {
  using C = EndLevelTrigger;
  t.field("LevelComplete_CanvasBg", &C::LevelComplete_CanvasBg)
      .field("LevelComplete_Canvas", &C::LevelComplete_Canvas)
      .field("Joystick", &C::Joystick)
      .field("GameplayCanvas", &C::GameplayCanvas)
      .field("PureFPP", &C::PureFPP)
      .field("PureFPPCamera", &C::PureFPPCamera)
      .field("PlayerModel", &C::PlayerModel)
      .field("MusicSinXbg", &C::MusicSinXbg)
      .field("isLevelEnd", &C::isLevelEnd)
      .field("keySaveLevel", &C::keySaveLevel);
}

}  // namespace vl
