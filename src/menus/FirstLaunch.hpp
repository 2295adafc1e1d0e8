#pragma once
// The first scene's flow. On the very first start ("isFirstLaunch" reads 0)
// the advert consent panel shows with its background sound, and the panels'
// controls lead through the language panels to the intro; on every later
// start the intro opens at once. "isFirstLaunch" becomes 1 (saved) when the
// intro opens, so a game closed before then shows the consent panel again.
//
//   consent (first start only) -> language panels (first start only)
//     -> intro: the opening clip, then the loop -> "MainMenu" (skip, or the
//        camera animation's end)
//
// Every start also writes 1 under "freeLiveAdvertising" without saving (the
// next save of any key persists it). The intro shows the intro panel and the
// advert start-up object (the SDK starts the first time it is shown), sets
// the camera animation's "playStartFade", shows the music object and hides
// the background sound. While it runs, every frame shows the logo panels and
// the music object; the first frame the music source is silent (the opening
// clip has ended) shows the neon logo, sets "playPhase1" and starts the loop
// clip, looping, so that happens once per intro. The scene's music source
// plays its clip by itself when shown; without that the first frame goes
// straight to the loop.

#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"

namespace vl {

class Animator;
class AudioSource;

class FirstLaunch : public Component {
 public:
  /// The language panel; scene.
  Ref<Object> Panel_Localization;
  /// The language choice panel's backdrop, and the panel with the carousel; scene.
  Ref<Object> Panel_ChooseLocal_background;
  Ref<Object> Panel_ChooseLocalization;
  /// The intro panel; scene.
  Ref<Object> Panel_Intro;
  /// The control that confirms the chosen language, hidden until a language is picked; scene.
  Ref<Object> Button_ApplyLanguage;
  /// The advert consent panel; scene.
  Ref<Object> Panel_GDPR;
  /// The object with the AdvertStartup component; scene.
  Ref<Object> AdvertStartupObject;
  /// What "isFirstLaunch" read when the scene started; nothing else reads it.
  int firstLaunch = 0;
  /// The intro's opening music, played once, and its loop.
  Asset<AudioClip> intro_open;
  Asset<AudioClip> intro_loop;
  /// The object with the intro music source, and the source; scene.
  Ref<Object> AudioObject;
  Ref<AudioSource> audioSource;
  /// The intro is running; set by OpenPanel_Intro.
  bool isPlayIntro = false;
  /// The intro camera's state machine, with the bools "playStartFade" and "playPhase1"; scene.
  Ref<Animator> CameraAnim;
  /// The neon logo, shown when the music loop begins; scene.
  Ref<Object> logoNeon;
  /// The logo panels, shown while the intro runs; scene.
  Ref<Object> logoPanels;
  /// The background sound of the consent and language panels; scene.
  Ref<Object> sound_background;
  /// The privacy-policy page (the same as the privacy settings'): a setting
  /// for the publisher, an http or https address. The default is a placeholder.
  std::string privacyPolicyUrl = "https://vaultline.example/privacy";

  void start() override;
  void update() override;

  void OpenPanel_Localization();
  void OpenPanel_ChooseLocalization();
  void ShowApplyButtonLanguage();
  void OpenPanel_Intro();
  /// Logs "startgame" and switches to "MainMenu" through the transition.
  void OpenPanel_SkipIntro();
  void Open_PrivacyPolicy();
  /// "isNonPesonalAds" = 0 (personalised adverts allowed), saved; no panel changes.
  void SetPersonalAds();
  /// "isNonPesonalAds" = 1 (non-personalised adverts only), saved; no panel changes.
  void SetNonPersonalAds();

  static void reflect(TypeBuilder<FirstLaunch>& t);

 private:
  void CloseALLpanels();
  void CheckFirstLaunch();
  void OpenPanel_GDPR();
};

}  // namespace vl
