// The settings panels of the test level's pause menu: the stored choices are
// in force from the level's start, and a change on a panel is applied at once
// and still there when the level is played again.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiText.hpp"
#include "player/Pure_FPP_Camera.hpp"

namespace vl::test {
namespace {

// Plays the level in one GameWorld per test and reads each setting where it takes effect: on the
// camera's components, in RenderSettings, in the mixer and in the preference store. A test may
// call play() again to load the level anew; the stored choices stay, and camera() and at() look
// their objects up in the current scene on each call. Shadow quality is a static that outlives a
// test, so TearDown puts it back to Hard.
struct LevelSettings : ::testing::Test {
  GameWorld w;
  void TearDown() override { RenderSettings::shadowQuality = ShadowQuality::Hard; }

  void play() {
    // A failed ASSERT leaves only play(), not the test that called it.
    ASSERT_TRUE(w.load("lvl001test1"));
    w.frames(2);
  }
  Object& camera() { return *w.scene->findWithTag("fppCamera"); }
  template <class T>
  T& at(const std::string& path) {
    Object* o = w.scene->findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<T>();
  }
  // Relies on the asset store handing out the same mixer the level has set.
  float level(const char* parameter) {
    std::string error;
    auto mixer = w.engine.assets().load<AudioMixer>("audio/Mixer.json", error);
    // An unknown parameter reads as 1e9, far from both 0 and -80, so a wrong name fails the check.
    return mixer->getFloat(parameter).value_or(1e9f);
  }
};

TEST_F(LevelSettings, AFreshStartPlaysWithTheDefaults) {
  play();
  ASSERT_NE(camera().getComponent<DownsamplingEffect>(), nullptr);
  ASSERT_NE(camera().getComponent<PostProcessingEffect>(), nullptr);
  EXPECT_EQ(camera().getComponent<DownsamplingEffect>()->stillRenderScale, 0.4f);
  EXPECT_TRUE(camera().getComponent<PostProcessingEffect>()->enabled());
  // TearDown leaves Hard behind, so None is the level's own doing and not a leftover from an
  // earlier test.
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::None);
  EXPECT_EQ(camera().getComponent<Pure_FPP_Camera>()->HorizontalSensitivity, 0.2f);
  EXPECT_NEAR(level("MusicVolume"), 0.f, 1e-6f);
  EXPECT_EQ(w.engine.prefs().getFloat("Resolution"), 0.4f);
}

TEST_F(LevelSettings, PanelChangesApplyAtOnceAndOutlastTheLevel) {
  play();
  const std::string graphics = "/PauseMenu/GraphicsSettings/SettingsGraphycsCanvas/";
  at<Toggle>(graphics + "ResUltra").setIsOn(true);
  at<Toggle>(graphics + "ShadowsOn").setIsOn(true);
  // Zero has no logarithm, so the slider stops at 0.0001, and 20 * log10(0.0001) is the -80 dB
  // expected below.
  at<Slider>("/PauseMenu/SoundsSettings/SettingsSoundsCanvas/VolumeMusic").setValue(0.f);
  at<Slider>("/PauseMenu/ControlsSettings/SettingsControlsCanvas/SensX").setValue(0.6f);
  EXPECT_EQ(camera().getComponent<DownsamplingEffect>()->stillRenderScale, 1.f);
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::Hard);
  EXPECT_NEAR(level("MusicVolume"), -80.f, 1e-4f);
  EXPECT_EQ(camera().getComponent<Pure_FPP_Camera>()->HorizontalSensitivity, 0.6f);

  // The static would survive the reload by itself; clearing it first means that Hard afterwards
  // can only come from the stored choice.
  RenderSettings::shadowQuality = ShadowQuality::None;
  play();  // the level again: the store remembers
  EXPECT_EQ(camera().getComponent<DownsamplingEffect>()->movingRenderScale, 1.f);
  EXPECT_TRUE(at<Toggle>(graphics + "ResUltra").isOn());
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::Hard);
  EXPECT_NEAR(level("MusicVolume"), -80.f, 1e-4f);
  EXPECT_EQ(at<Slider>("/PauseMenu/SoundsSettings/SettingsSoundsCanvas/VolumeMusic").value(), 0.0001f)
      << "the slider's lowest value, still -80 dB";
  EXPECT_EQ(camera().getComponent<Pure_FPP_Camera>()->HorizontalSensitivity, 0.6f);
}

TEST_F(LevelSettings, TheKeysPageTakesTheNextKeyForTheRowClicked) {
  play();
  const std::string controls = "/PauseMenu/ControlsSettings/SettingsControlsCanvas/";
  // The canvas is switched on directly, without going through the pause menu.
  w.scene->findPath("/PauseMenu/ControlsSettings/SettingsControlsCanvas")->setActive(true);
  at<Button>(controls + "KeysButton").Click();
  const std::string jump = controls + "Keys/Jump/";
  ASSERT_TRUE(w.scene->findPath(jump + "Key")->activeInHierarchy());
  EXPECT_EQ(at<UiText>(jump + "Key/Label").text, "SPACE");
  at<Button>(jump + "Key").Click();
  // No frame has run since the click, so the prompt must appear within the click itself.
  EXPECT_EQ(at<UiText>(jump + "Key/Label").text, "Press a key");
  w.beginInput();
  w.input().setKey(Key::J, true);
  w.step();
  EXPECT_EQ(w.input().actionBindings().key(GameAction::Jump), Key::J);
  EXPECT_EQ(at<UiText>(jump + "Key/Label").text, "J");
  at<Button>(controls + "Keys/BackButton").Click();
  // activeSelf, because the keys page itself must be closed, not just hidden by a parent.
  EXPECT_FALSE(w.scene->findPath(controls + "Keys")->activeSelf());
  for (const LogLine& l : w.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace vl::test
