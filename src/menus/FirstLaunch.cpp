/*
 * Chooses between the consent panel and the intro from a stored number, then runs the intro as a
 * small state machine polled by update. The panel methods hide the whole set before showing their
 * own part, except the consent panel, which start opens after hiding them. OpenPanel_Intro sets
 * isPlayIntro, and from then on update watches the music source to decide when the opening clip
 * gives way to the loop.
 */
#include "menus/FirstLaunch.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "menus/MenuScenes.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void FirstLaunch::start() {
  engine().prefs().setInt(prefkey::freeLiveAdvertising, 1);  // saved by the next save of any key
  // Must come before CheckFirstLaunch, which opens a panel that this would hide again.
  CloseALLpanels();
  CheckFirstLaunch();
  hideObject(Button_ApplyLanguage);
  hideObject(logoPanels);
  // On a later start CheckFirstLaunch has already shown this object. Hiding it here lets the clip
  // be set first; update shows it again because isPlayIntro is set.
  hideObject(AudioObject);
  if (AudioSource* source = audioSource.get()) {
    source->setClip(intro_open);
    // A looping opening clip would never fall silent, and update would never move on to the loop.
    source->loop = false;
  }
  hideObject(logoNeon);
}

void FirstLaunch::update() {
  if (!isPlayIntro) return;
  showObject(logoPanels);
  showObject(AudioObject);
  AudioSource* source = audioSource.get();
  // This covers both the opening clip and the loop: once the loop plays, later frames stop here,
  // so the steps below don't restart it. With no source they run every frame, setting the same
  // values.
  if (source && source->isPlaying()) return;
  showObject(logoNeon);
  if (Animator* anim = CameraAnim.get()) anim->setBool("playPhase1", true);
  if (source) {
    source->setClip(intro_loop);
    source->play();
    source->loop = true;
  }
}

// Leaves sound_background alone, so the sound carries on from the consent panel through the
// language panels.
void FirstLaunch::CloseALLpanels() {
  hideObject(Panel_Localization);
  hideObject(Panel_ChooseLocal_background);
  hideObject(Panel_ChooseLocalization);
  hideObject(Panel_Intro);
  hideObject(Panel_GDPR);
  hideObject(AdvertStartupObject);
}

void FirstLaunch::CheckFirstLaunch() {
  firstLaunch = engine().prefs().getInt(prefkey::isFirstLaunch);
  // Any non-zero value counts as a later start, not just 1.
  if (firstLaunch != 0) {
    OpenPanel_Intro();
  } else {
    OpenPanel_GDPR();
    showObject(sound_background);
  }
}

void FirstLaunch::OpenPanel_GDPR() {
  showObject(Panel_GDPR);
  showObject(sound_background);
}

void FirstLaunch::OpenPanel_Localization() {
  CloseALLpanels();
  showObject(Panel_Localization);
}

void FirstLaunch::OpenPanel_ChooseLocalization() {
  CloseALLpanels();
  showObject(Panel_ChooseLocal_background);
  showObject(Panel_ChooseLocalization);
}

void FirstLaunch::ShowApplyButtonLanguage() { showObject(Button_ApplyLanguage); }

void FirstLaunch::OpenPanel_Intro() {
  CloseALLpanels();
  showObject(Panel_Intro);
  // Follows CloseALLpanels, which hides this object too; showing it is what lets the advert
  // start-up run.
  showObject(AdvertStartupObject);
  if (Animator* anim = CameraAnim.get()) anim->setBool("playStartFade", true);
  showObject(AudioObject);
  isPlayIntro = true;
  hideObject(sound_background);
  storeInt(engine().prefs(), prefkey::isFirstLaunch, 1);
}

void FirstLaunch::OpenPanel_SkipIntro() {
  log().info("startgame");
  switchScene(*this, kMainMenuScene);
}

void FirstLaunch::Open_PrivacyPolicy() { engine().app().openUrl(privacyPolicyUrl, log()); }

void FirstLaunch::SetPersonalAds() { storeInt(engine().prefs(), prefkey::isNonPesonalAds, 0); }

void FirstLaunch::SetNonPersonalAds() { storeInt(engine().prefs(), prefkey::isNonPesonalAds, 1); }

// OpenPanel_GDPR is not registered as an operation, so the consent panel opens only through
// CheckFirstLaunch.
void FirstLaunch::reflect(TypeBuilder<FirstLaunch>& t) {
  using C = FirstLaunch;
  t.field("Panel_Localization", &C::Panel_Localization)
      .field("Panel_ChooseLocal_background", &C::Panel_ChooseLocal_background)
      .field("Panel_ChooseLocalization", &C::Panel_ChooseLocalization)
      .field("Panel_Intro", &C::Panel_Intro)
      .field("Button_ApplyLanguage", &C::Button_ApplyLanguage)
      .field("Panel_GDPR", &C::Panel_GDPR)
      .field("AdvertStartupObject", &C::AdvertStartupObject)
      .field("firstLaunch", &C::firstLaunch)
      .field("intro_open", &C::intro_open)
      .field("intro_loop", &C::intro_loop)
      .field("AudioObject", &C::AudioObject)
      .field("audioSource", &C::audioSource)
      .field("isPlayIntro", &C::isPlayIntro)
      .field("CameraAnim", &C::CameraAnim)
      .field("logoNeon", &C::logoNeon)
      .field("logoPanels", &C::logoPanels)
      .field("sound_background", &C::sound_background)
      .field("privacyPolicyUrl", &C::privacyPolicyUrl)
      .op("OpenPanel_Localization", &C::OpenPanel_Localization)
      .op("OpenPanel_ChooseLocalization", &C::OpenPanel_ChooseLocalization)
      .op("ShowApplyButtonLanguage", &C::ShowApplyButtonLanguage)
      .op("OpenPanel_Intro", &C::OpenPanel_Intro)
      .op("OpenPanel_SkipIntro", &C::OpenPanel_SkipIntro)
      .op("Open_PrivacyPolicy", &C::Open_PrivacyPolicy)
      .op("SetPersonalAds", &C::SetPersonalAds)
      .op("SetNonPersonalAds", &C::SetNonPersonalAds);
}

}  // namespace vl
