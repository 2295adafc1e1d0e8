// The consent panel: the indicator of the choice in force, stored at once.

#include "SettingsPanel.hpp"

namespace vl::test {
namespace {

TEST(PrivacySettings, TheStoredChoiceIsShownAndOddValuesArePersonalised) {
  const struct {
    int stored;
    bool nonPersonal;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  // Only exactly 1 shows the non-personal indicator; 0, 2 and -1 show the other. Each case gets a
  // new world, and the value is stored before the panel is created, which reads it then.
  for (const auto& c : cases) {
    GameWorld w;
    w.engine.prefs().setInt("isNonPesonalAds", c.stored);
    SettingsPanel p(w);
    EXPECT_EQ(p.nonPersonal->activeSelf(), c.nonPersonal) << c.stored;
    EXPECT_EQ(p.personal->activeSelf(), !c.nonPersonal) << c.stored;
  }
}

TEST(PrivacySettings, EachChoiceIsStoredAndShown) {
  GameWorld w;
  SettingsPanel p(w);
  p.privacy->SetNonPersonalAds();
  EXPECT_EQ(p.prefs().getInt("isNonPesonalAds"), 1);
  EXPECT_TRUE(p.nonPersonal->activeSelf());
  p.privacy->SetPersonalAds();
  EXPECT_EQ(p.prefs().getInt("isNonPesonalAds"), 0);
  // Both indicators are checked, since a switch has to hide one as well as show the other.
  EXPECT_TRUE(p.personal->activeSelf());
  EXPECT_FALSE(p.nonPersonal->activeSelf());
}

}  // namespace
}  // namespace vl::test
