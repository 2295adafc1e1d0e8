// The graphics panel: stored or default choices applied when it is created,
// each choice applied and stored at once, odd stored values kept as they are.

#include "SettingsPanel.hpp"

namespace vl::test {
namespace {

constexpr int kUltra = 0, kGood = 2, kLow = 4;

struct GraphicsPanel : ::testing::Test {
  GameWorld w;
  void TearDown() override { RenderSettings::shadowQuality = ShadowQuality::Hard; }
};

TEST_F(GraphicsPanel, AFreshStoreGivesLowResolutionPostOnShadowsOffAndStoresThem) {
  SettingsPanel p(w);
  EXPECT_TRUE(p.res[kLow]->isOn());
  EXPECT_EQ(p.downsampler->movingRenderScale, 0.4f);
  EXPECT_EQ(p.downsampler->stillRenderScale, 0.4f);
  EXPECT_TRUE(p.post->enabled());
  EXPECT_TRUE(p.postOn->isOn());
  EXPECT_TRUE(p.shadowsOff->isOn());
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::None);
  EXPECT_EQ(p.prefs().getFloat("Resolution"), 0.4f);
  EXPECT_EQ(p.prefs().getInt("PostProcessMode"), 2);
  EXPECT_EQ(p.prefs().getInt("DynamicShadows"), 1);
}

TEST_F(GraphicsPanel, StoredValuesAreAppliedAndOddOnesKeptAsTheyAre) {
  const struct {
    float resolution;
    int post, shadows;
    int toggle;  // resolution toggle shown, −1 for none
    float scale;
    bool postOn, shadowsOn;
  } cases[] = {
      {0.7f, 2, 2, kGood, 0.7f, true, true},
      {0.6f, 1, 1, -1, 0.6f, false, false},      // no step matches exactly
      {1.0f, 5, 3, kUltra, 1.0f, false, false},  // other values than 2 count as off
      {7.f, 2, 1, -1, 1.0f, true, false},        // the downsampler keeps its scales within 0.1…1
  };
  for (const auto& c : cases) {
    GameWorld fresh;
    fresh.engine.prefs().setFloat("Resolution", c.resolution);
    fresh.engine.prefs().setInt("PostProcessMode", c.post);
    fresh.engine.prefs().setInt("DynamicShadows", c.shadows);
    SettingsPanel p(fresh);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.res[i]->isOn(), i == c.toggle) << c.resolution << " toggle " << i;
    EXPECT_EQ(p.downsampler->movingRenderScale, c.scale) << c.resolution;
    EXPECT_EQ(p.post->enabled(), c.postOn) << c.post;
    EXPECT_EQ(p.postOff->isOn(), !c.postOn);
    EXPECT_EQ(RenderSettings::shadowQuality, c.shadowsOn ? ShadowQuality::Hard : ShadowQuality::None) << c.shadows;
    EXPECT_EQ(p.shadowsOn->isOn(), c.shadowsOn);
    // Written back unchanged.
    EXPECT_EQ(p.prefs().getFloat("Resolution"), c.resolution);
    EXPECT_EQ(p.prefs().getInt("PostProcessMode"), c.post);
    EXPECT_EQ(p.prefs().getInt("DynamicShadows"), c.shadows);
  }
}

TEST_F(GraphicsPanel, ChoicesApplyAndStoreAtOnceAndTheDefaultsComeBack) {
  SettingsPanel p(w);
  p.res[kUltra]->setIsOn(true);
  p.graphics->SetResolution();
  p.postOff->setIsOn(true);
  p.graphics->SetPostProcessing();
  p.shadowsOn->setIsOn(true);
  p.graphics->SetDynamicShadowsNow();
  EXPECT_EQ(p.downsampler->stillRenderScale, 1.f);
  EXPECT_FALSE(p.post->enabled());
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::Hard);
  EXPECT_EQ(p.prefs().getFloat("Resolution"), 1.f);
  EXPECT_EQ(p.prefs().getInt("PostProcessMode"), 1);
  EXPECT_EQ(p.prefs().getInt("DynamicShadows"), 2);

  // With no resolution toggle on, the factor in force is applied and stored again.
  p.res[kUltra]->setIsOnWithoutNotify(false);
  p.graphics->SetResolution();
  EXPECT_EQ(p.prefs().getFloat("Resolution"), 1.f);

  p.graphics->SetDefaultGraphycsSettings();
  EXPECT_TRUE(p.res[kLow]->isOn());
  EXPECT_EQ(p.downsampler->movingRenderScale, 0.4f);
  EXPECT_TRUE(p.post->enabled());
  EXPECT_EQ(RenderSettings::shadowQuality, ShadowQuality::None);
  EXPECT_EQ(p.prefs().getFloat("Resolution"), 0.4f);
  EXPECT_EQ(p.prefs().getInt("PostProcessMode"), 2);
  EXPECT_EQ(p.prefs().getInt("DynamicShadows"), 1);

  // A restart applies what was stored.
  p.res[kGood]->setIsOn(true);
  p.graphics->SetResolution();
  SettingsPanel again(w);
  EXPECT_TRUE(again.res[kGood]->isOn());
  EXPECT_EQ(again.downsampler->stillRenderScale, 0.7f);
}

}  // namespace
}  // namespace vl::test
