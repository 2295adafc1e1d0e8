// The controls panel: the look takes each sensitivity at once, and a stored
// 0 counts as never stored.

#include "SettingsPanel.hpp"

namespace vl::test {
namespace {

TEST(ControlsSettings, DefaultsChangesAndARestart) {
  GameWorld w;
  {
    SettingsPanel p(w);
    EXPECT_EQ(p.sensX->value(), 0.2f);
    EXPECT_EQ(p.look->HorizontalSensitivity, 0.2f);
    EXPECT_EQ(p.look->VerticalSensitivity, 0.2f);
    EXPECT_EQ(p.prefs().getFloat("SliderSensX"), 0.2f);
    EXPECT_EQ(p.prefs().getFloat("SliderSensY"), 0.2f);

    p.sensX->setValue(0.5f);
    EXPECT_EQ(p.look->HorizontalSensitivity, 0.5f) << "at once, before anything is stored";
    EXPECT_EQ(p.prefs().getFloat("SliderSensX"), 0.5f);
    // While the panel is open a 0 is taken as it is; only the next start replaces it.
    p.sensY->setValue(0.f);
    EXPECT_EQ(p.look->VerticalSensitivity, 0.f);
  }
  // A second panel on the same world acts as a restart: it finds 0.5 for the horizontal look,
  // which it keeps, and 0 for the vertical, which becomes the default 0.2.
  SettingsPanel again(w);
  EXPECT_EQ(again.look->HorizontalSensitivity, 0.5f);
  EXPECT_EQ(again.look->VerticalSensitivity, 0.2f) << "a stored 0 counts as never stored";

  // The reset has to reach the look, the slider and the store alike.
  again.controls->SetDefault_AllControls();
  EXPECT_EQ(again.look->HorizontalSensitivity, 0.2f);
  EXPECT_EQ(again.sensX->value(), 0.2f);
  EXPECT_EQ(again.prefs().getFloat("SliderSensX"), 0.2f);
}

}  // namespace
}  // namespace vl::test
