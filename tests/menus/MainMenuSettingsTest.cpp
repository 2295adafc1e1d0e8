// The settings panels of the main menu: the menu's own instances apply the
// stored choices to the menu's camera and mixer when it starts, a change made
// there is in force at once, and the level played next starts with it; the
// privacy panel shows and changes the advert consent.

#include <gtest/gtest.h>

#include "MenuSceneRig.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl::test {
namespace {

struct MenuSettings : ::testing::Test {
  void TearDown() override { RenderSettings::shadowQuality = ShadowQuality::Hard; }
  static float level(MenuScenes& m, const char* parameter) {
    std::string error;
    auto mixer = m.w.engine.assets().load<AudioMixer>("audio/Mixer.json", error);
    return mixer->getFloat(parameter).value_or(1e9f);
  }
};

TEST_F(MenuSettings, TheMenuAppliesTheStoredChoicesToItsOwnCameraAndMixer) {
  MenuScenes m("MainMenu");
  m.w.engine.prefs().setFloat("Resolution", 0.7f);
  m.w.engine.prefs().setInt("PostProcessMode", 1);
  m.w.engine.prefs().setFloat("SliderVolumeMusic", 0.f);
  m.w.engine.prefs().setFloat("music_IsChanged", 1.f);
  ASSERT_TRUE(m.w.load("MainMenu"));  // started again with those stored
  m.w.frames(2);
  Object* camera = m.w.scene->findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->getComponent<DownsamplingEffect>()->stillRenderScale, 0.7f);
  EXPECT_FALSE(camera->getComponent<PostProcessingEffect>()->enabled());
  EXPECT_NEAR(level(m, "MusicVolume"), -80.f, 1e-4f);

  // A choice in the menu is in force there at once, and in the level after.
  m.click("/canvas_mainButtons/Settings");
  m.click("/SettingsMenuCanvas/Graphics");
  m.click("/GraphicsSettings/SettingsGraphycsCanvas/ShadowsOn");
  m.at("/GraphicsSettings/SettingsGraphycsCanvas/ResUltra")->getComponent<Toggle>()->setIsOn(true);
  EXPECT_EQ(camera->getComponent<DownsamplingEffect>()->stillRenderScale, 1.f);
  ASSERT_TRUE(m.w.load("lvl001test1"));
  m.w.frames(2);
  EXPECT_EQ(m.w.scene->findWithTag("fppCamera")->getComponent<DownsamplingEffect>()->stillRenderScale, 1.f);
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

TEST_F(MenuSettings, ThePrivacyPanelShowsAndChangesTheConsent) {
  MenuScenes m("MainMenu");
  m.w.engine.prefs().setInt("isNonPesonalAds", 1);
  m.w.frames(1);
  m.click("/canvas_mainButtons/Settings");
  m.click("/SettingsMenuCanvas/Privacy");
  EXPECT_TRUE(m.shown("/SettingsPrivacyPolicy/NonPersonalMark"));
  EXPECT_FALSE(m.shown("/SettingsPrivacyPolicy/PersonalMark"));
  m.click("/SettingsPrivacyPolicy/Personal");
  EXPECT_TRUE(m.shown("/SettingsPrivacyPolicy/PersonalMark"));
  EXPECT_FALSE(m.shown("/SettingsPrivacyPolicy/NonPersonalMark"));
  EXPECT_EQ(m.w.engine.prefs().getInt("isNonPesonalAds"), 0);
  EXPECT_TRUE(m.errors().empty()) << m.errors().front();
}

}  // namespace
}  // namespace vl::test
