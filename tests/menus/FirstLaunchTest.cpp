// The first scene's flow: the consent panel on a first start, the intro at
// once on a later one, the consent choice, the language panels, the intro's
// music and camera phases, the advert start-up once, and the skip.

#include <gtest/gtest.h>

#include "PanelRig.hpp"
#include "levelflow/PrefKeys.hpp"
#include "menus/AdvertStartup.hpp"
#include "menus/FirstLaunch.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/packages/Advertising.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

// Counts initialisations and keeps the consent of the last one.
struct RecordingSdk : AdvertisingSdk {
  static inline int calls = 0;
  static inline AdvertConsent last{};
  void initialize(const AdvertConsent& consent, Log&, const std::shared_ptr<AdvertInitListener>& listener) override {
    ++calls;
    last = consent;
    if (listener) listener->onInitializationComplete();
  }
};

struct RecordingSdkInUse {
  RecordingSdkInUse() {
    RecordingSdk::calls = 0;
    useAdvertisingSdk(std::make_unique<RecordingSdk>());
  }
  ~RecordingSdkInUse() { useAdvertisingSdk(nullptr); }
};

Asset<AudioClip> clip(const std::string& name, double seconds) {
  return Asset<AudioClip>(std::const_pointer_cast<AudioClip>(AudioClip::withLength(name, seconds)), name);
}

using Rig = PanelRig<FirstLaunch>;

// The first scene with a store that holds `stored` under "isFirstLaunch"
// (nothing for 0), a 5 s opening clip and an 8 s loop.
struct Launch {
  RecordingSdkInUse sdk;
  // Set while the rig is built, so they come before it.
  AudioSource* music = nullptr;
  Animator* camera = nullptr;
  Rig r;

  explicit Launch(int stored)
      : r([&](Rig& rig) {
          if (stored) rig.w.engine.prefs().setInt(prefkey::isFirstLaunch, stored);
          FirstLaunch& f = *rig.menu;
          f.intro_open = clip("intro_open", 5);
          f.intro_loop = clip("intro_loop", 8);
          music = rig["AudioObject"]->addComponent<AudioSource>();
          music->clip = f.intro_open;  // plays by itself when shown
          f.audioSource = music;
          rig["AdvertStartupObject"]->addComponent<AdvertStartup>();
          AnimatorControllerLoad machine = AnimatorController::parse(
              R"({"parameters": [{"name": "playStartFade", "type": "bool"}, {"name": "playPhase1", "type": "bool"}],
                  "states": [{"name": "Dark"}]})",
              "assets/animations/intro.animator.json", rig.w.engine.assets());
          EXPECT_TRUE(machine) << machine.error;
          camera = rig.menu->object().addComponent<Animator>();
          camera->controller = Asset<AnimatorController>(machine.controller, "animations/intro.animator.json");
          f.CameraAnim = camera;
        }) {}

  PrefStore& prefs() { return r.w.engine.prefs(); }
};

TEST(FirstLaunchTest, AFreshStoreShowsOnlyTheConsentPanelAndItsSound) {
  Launch l(0);
  l.r.w.frames(1);
  EXPECT_EQ(l.r.shown(), "Panel_GDPR sound_background");
  EXPECT_EQ(l.r.menu->firstLaunch, 0);
  EXPECT_FALSE(l.r.menu->isPlayIntro);
  EXPECT_EQ(l.prefs().getInt(prefkey::freeLiveAdvertising), 1);
  EXPECT_FALSE(l.prefs().hasKey(prefkey::isFirstLaunch)) << "written only when the intro opens";
  EXPECT_EQ(RecordingSdk::calls, 0);
  l.r.w.frames(100);
  EXPECT_EQ(l.r.shown(), "Panel_GDPR sound_background");
  EXPECT_FALSE(l.music->isPlaying());
}

TEST(FirstLaunchTest, ALaterStartOpensTheIntroAtOnce) {
  for (int stored : {1, 7, -2}) {
    SCOPED_TRACE(stored);
    Launch l(stored);
    l.r.w.frames(1);
    FirstLaunch& f = *l.r.menu;
    EXPECT_EQ(f.firstLaunch, stored);
    EXPECT_TRUE(f.isPlayIntro);
    EXPECT_TRUE(l.camera->getBool("playStartFade"));
    EXPECT_FALSE(l.camera->getBool("playPhase1"));
    EXPECT_EQ(l.prefs().getInt(prefkey::isFirstLaunch), 1);
    EXPECT_EQ(RecordingSdk::calls, 1);
    // The first frame showed the logo panels and the music object again: the opening plays.
    EXPECT_EQ(l.r.shown(), "Panel_Intro AdvertStartupObject AudioObject logoPanels");
    EXPECT_TRUE(l.music->isPlaying());
    EXPECT_EQ(l.music->clip, f.intro_open);
    EXPECT_FALSE(l.music->loop);
  }
}

TEST(FirstLaunchTest, WhenTheOpeningEndsTheNeonLogoAndPhaseOneComeWithTheLoop) {
  Launch l(1);
  l.r.w.frames(200);  // 4 s into the 5 s opening
  EXPECT_FALSE(l.r["logoNeon"]->activeSelf());
  EXPECT_EQ(l.music->clip, l.r.menu->intro_open);
  l.r.w.frames(60);
  EXPECT_TRUE(l.r["logoNeon"]->activeSelf());
  EXPECT_TRUE(l.camera->getBool("playPhase1"));
  EXPECT_EQ(l.music->clip, l.r.menu->intro_loop);
  EXPECT_TRUE(l.music->loop);
  EXPECT_TRUE(l.music->isPlaying());
  l.r.w.frames(1000);  // the loop never ends
  EXPECT_EQ(l.music->clip, l.r.menu->intro_loop);
  EXPECT_TRUE(l.music->isPlaying());
}

TEST(FirstLaunchTest, TheConsentChoiceIsStoredAndChangesNoPanel) {
  Launch l(0);
  l.r.w.frames(1);
  l.r.menu->SetNonPersonalAds();
  EXPECT_EQ(l.prefs().getInt(prefkey::isNonPesonalAds), 1);
  EXPECT_EQ(l.r.shown(), "Panel_GDPR sound_background");
  l.r.menu->SetPersonalAds();
  EXPECT_EQ(l.prefs().getInt(prefkey::isNonPesonalAds), 0);
  EXPECT_TRUE(l.prefs().hasKey(prefkey::isNonPesonalAds));
  EXPECT_EQ(l.r.shown(), "Panel_GDPR sound_background");
}

TEST(FirstLaunchTest, TheLanguagePanelsLeadToTheIntroWhichStartsTheAdvertsWithTheConsent) {
  Launch l(0);
  FirstLaunch& f = *l.r.menu;
  l.r.w.frames(1);
  f.SetNonPersonalAds();
  f.OpenPanel_Localization();
  EXPECT_EQ(l.r.shown(), "Panel_Localization sound_background");
  f.OpenPanel_ChooseLocalization();
  EXPECT_EQ(l.r.shown(), "Panel_ChooseLocal_background Panel_ChooseLocalization sound_background");
  f.ShowApplyButtonLanguage();
  EXPECT_TRUE(l.r["Button_ApplyLanguage"]->activeSelf());
  EXPECT_FALSE(l.prefs().hasKey(prefkey::isFirstLaunch)) << "closed here, the next start shows the consent again";
  EXPECT_EQ(RecordingSdk::calls, 0);

  f.OpenPanel_Intro();
  l.r.w.frames(1);
  EXPECT_EQ(l.r.shown(), "Panel_Intro Button_ApplyLanguage AdvertStartupObject AudioObject logoPanels");
  EXPECT_EQ(RecordingSdk::calls, 1);
  EXPECT_TRUE(RecordingSdk::last.nonPersonalisedOnly);
  EXPECT_EQ(l.prefs().getInt(prefkey::isFirstLaunch), 1);

  // Opened a second time: the advert start-up does not run again.
  f.OpenPanel_Intro();
  l.r.w.frames(2);
  EXPECT_EQ(RecordingSdk::calls, 1);
}

TEST(FirstLaunchTest, TheSkipLogsStartgameAndLeavesForTheMainMenu) {
  Launch l(1);
  l.r.w.frames(1);
  l.r.menu->OpenPanel_SkipIntro();
  EXPECT_EQ(l.r.w.log().count("startgame"), 1);
  l.r.w.frames(1);
  EXPECT_EQ(l.r.w.scene->name(), "MainMenu") << "without a transition in the scene, at once";
}

}  // namespace
}  // namespace vl::test
