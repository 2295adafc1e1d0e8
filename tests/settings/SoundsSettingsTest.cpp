// The sound panel: slider values as mixer decibels, stored at once; the
// flag, not the value, tells a silenced channel from a never-stored one.

#include <cmath>

#include "SettingsPanel.hpp"

namespace vl::test {
namespace {

// The three tables and SettingsPanel::volume share one channel order, so a single index picks the
// parameter, the keys and the slider of a channel.
const char* const kParameters[] = {"MasterVolume", "MusicVolume", "SoundsVolume", "UI_soundsVolume"};
const char* const kValueKeys[] = {"SliderVolumeMaster", "SliderVolumeMusic", "SliderVolumeSounds",
                                  "SliderVolumeUI_sounds"};
const char* const kFlagKeys[] = {"master_IsChanged", "music_IsChanged", "sounds_IsChanged", "uiSounds_IsChanged"};

// The level is 20 * log10(v): 0.5 gives -6.0206 and 0.1 gives -20. It reaches -80 at 1e-4, and
// zero and negative values, which have no logarithm, get that same floor.
TEST(SoundsSettings, SliderValuesBecomeDecibels) {
  const struct {
    float v, db;
  } cases[] = {{1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {1e-4f, -80.f}, {0.f, -80.f}, {-0.5f, -80.f}};
  for (const auto& c : cases) EXPECT_NEAR(SoundsSettings::decibels(c.v), c.db, 1e-3f) << c.v;
}

// GameWorld keeps its preferences in memory, so nothing is stored before the panel is built.
// Building it is enough to write both the value and the flag.
TEST(SoundsSettings, AFreshStoreGivesFullVolumeAndSetsEveryFlag) {
  GameWorld w;
  SettingsPanel p(w);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.volume[i]->value(), 1.f);
    EXPECT_NEAR(p.level(kParameters[i]), 0.f, 1e-6f) << kParameters[i];
    EXPECT_EQ(p.prefs().getFloat(kValueKeys[i]), 1.f);
    EXPECT_EQ(p.prefs().getFloat(kFlagKeys[i]), 1.f);
  }
}

TEST(SoundsSettings, ASilencedChannelStaysSilentAfterARestart) {
  GameWorld w;
  {
    SettingsPanel p(w);
    p.volume[1]->setValue(0.f);  // the music slider, through its binding
    EXPECT_NEAR(p.level("MusicVolume"), -80.f, 1e-4f);
    EXPECT_EQ(p.prefs().getFloat("SliderVolumeMusic"), 0.f);
    p.volume[0]->setValue(0.5f);
    EXPECT_NEAR(p.level("MasterVolume"), -6.0206f, 1e-3f);
  }
  // Same world, so the same store: the stored 0 must come back as silence and not be taken for a
  // missing value.
  SettingsPanel again(w);
  EXPECT_EQ(again.volume[1]->value(), 0.f);
  EXPECT_NEAR(again.level("MusicVolume"), -80.f, 1e-4f);
  EXPECT_EQ(again.volume[0]->value(), 0.5f);

  // Called directly, so the argument does not pass through the slider first.
  again.sounds->ChangeVolumeSounds(-1.f);
  EXPECT_NEAR(again.level("SoundsVolume"), -80.f, 1e-4f) << "a negative argument is silence";
  again.sounds->SetDefault_AllSounds();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(again.volume[i]->value(), 1.f);
    EXPECT_NEAR(again.level(kParameters[i]), 0.f, 1e-6f);
    EXPECT_EQ(again.prefs().getFloat(kValueKeys[i]), 1.f);
  }
}

TEST(SoundsSettings, AStoredValueOutsideTheRangeIsHeardAndKeptAsItWas) {
  GameWorld w;
  // Stored before the panel is built, because building it is what reads them.
  w.engine.prefs().setFloat("SliderVolumeMaster", 0.01f);
  w.engine.prefs().setFloat("master_IsChanged", 1.f);
  w.engine.prefs().setFloat("SliderVolumeMusic", 2.f);  // above the slider's end
  w.engine.prefs().setFloat("music_IsChanged", 1.f);
  SettingsPanel p(w);
  // 20 * log10(0.01) = -40.
  EXPECT_NEAR(p.level("MasterVolume"), -40.f, 1e-3f);
  EXPECT_EQ(p.volume[1]->value(), 1.f) << "the slider shows the nearest value of its range";
  // The slider shows 1, so this fails if its limited value gets back into the store.
  EXPECT_EQ(p.prefs().getFloat("SliderVolumeMusic"), 2.f) << "written back as it was";
}

}  // namespace
}  // namespace vl::test
