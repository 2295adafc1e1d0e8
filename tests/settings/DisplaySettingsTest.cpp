// The display page: the window mode, vsync and the frame cap are put in
// force (for the window to take up) and stored, come back after a restart,
// and a stored value out of its set gives the default.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "settings/DisplaySettings.hpp"

namespace vl::test {
namespace {

// The page's toggles in their groups, wired as the graphics panel wires
// them; the store outlives it, so a second one is a restart.
struct DisplayPage {
  GameWorld& w;
  DisplaySettings* display = nullptr;
  Toggle* mode[3] = {};  // windowed, fullscreen, borderless
  Toggle* cap[4] = {};   // 30, 60, 120, none
  Toggle* vsync = nullptr;
  Object* button = nullptr;

  explicit DisplayPage(GameWorld& world, bool touchScreen = false) : w(world) {
    w.input().setTouchScreen(touchScreen);
    Scene& s = w.engine.scenes().replaceWithEmpty("Display");
    w.scene = &s;
    s.beginBuild();
    Object* root = s.createObject("Graphics");
    display = root->addComponent<DisplaySettings>();
    auto group = [&](const char* name) {
      return Ref<ToggleGroup>(s.createObject(name, root)->addComponent<ToggleGroup>());
    };
    auto toggle = [&](const char* name, Ref<ToggleGroup> g, const char* op) {
      Toggle* t = s.createObject(name, root)->addComponent<Toggle>();
      t->group = g;
      t->onValueChanged.push_back(CallBinding{Ref<Object>(root), "DisplaySettings", op, {}});
      return t;
    };
    Ref<ToggleGroup> modes = group("Modes"), caps = group("Caps");
    const char* modeNames[] = {"Windowed", "Fullscreen", "Borderless"};
    for (int i = 0; i < 3; ++i) mode[i] = toggle(modeNames[i], modes, "SetWindowMode");
    const char* capNames[] = {"Cap30", "Cap60", "Cap120", "CapUnlimited"};
    for (int i = 0; i < 4; ++i) cap[i] = toggle(capNames[i], caps, "SetFrameCap");
    vsync = toggle("Vsync", {}, "SetVsync");
    button = s.createObject("DisplayButton", root);
    display->toggleWindowed = mode[0];
    display->toggleFullscreen = mode[1];
    display->toggleBorderless = mode[2];
    display->toggleCap30 = cap[0];
    display->toggleCap60 = cap[1];
    display->toggleCap120 = cap[2];
    display->toggleCapUnlimited = cap[3];
    display->toggleVsync = vsync;
    display->displayButton = Ref<Object>(button);
    s.endBuild({root});
    w.frames(1);
  }
  PrefStore& prefs() { return w.engine.prefs(); }
  const DisplayChoice& inForce() const { return RenderSettings::display; }
};

TEST(DisplaySettings, ChoicesAreInForceAtOnceStoredAndBackAfterARestart) {
  RenderSettings::displayTakenUp = false;  // no window in this run
  GameWorld w;
  {
    DisplayPage p(w);
    EXPECT_EQ(p.inForce(), DisplayChoice{});
    EXPECT_TRUE(p.mode[0]->isOn());
    EXPECT_TRUE(p.vsync->isOn());
    EXPECT_TRUE(p.cap[3]->isOn());
    EXPECT_EQ(p.prefs().getInt("displayWindowMode"), 1);
    EXPECT_EQ(p.prefs().getInt("displayVsync"), 1);
    EXPECT_EQ(p.prefs().getInt("displayFrameCap"), -1);
    EXPECT_TRUE(p.button->activeSelf());

    p.mode[2]->setIsOn(true);
    p.vsync->setIsOn(false);
    p.cap[1]->setIsOn(true);
    EXPECT_EQ(p.inForce(), (DisplayChoice{.mode = WindowMode::Borderless, .vsync = false, .frameCap = 60}));
    EXPECT_EQ(p.prefs().getInt("displayWindowMode"), 3);
    EXPECT_EQ(p.prefs().getInt("displayVsync"), 2);
    EXPECT_EQ(p.prefs().getInt("displayFrameCap"), 60);
  }
  RenderSettings::display = {};
  {
    DisplayPage again(w);
    EXPECT_EQ(again.inForce(), (DisplayChoice{.mode = WindowMode::Borderless, .vsync = false, .frameCap = 60}));
    EXPECT_TRUE(again.mode[2]->isOn());
    EXPECT_FALSE(again.mode[0]->isOn());
    EXPECT_FALSE(again.vsync->isOn());
    EXPECT_TRUE(again.cap[1]->isOn());
    again.mode[1]->setIsOn(true);
    EXPECT_EQ(again.inForce().mode, WindowMode::Fullscreen);
    again.display->SetDefault_Display();
    EXPECT_EQ(again.inForce(), DisplayChoice{});
    EXPECT_TRUE(again.mode[0]->isOn());
    EXPECT_EQ(again.prefs().getInt("displayFrameCap"), -1);
  }
}

TEST(DisplaySettings, OddStoredValuesGiveTheDefaultsAndAPhoneHasNoPage) {
  RenderSettings::displayTakenUp = false;
  GameWorld w;
  w.engine.prefs().setInt("displayWindowMode", 9);
  w.engine.prefs().setInt("displayVsync", 7);  // neither on nor off: on
  w.engine.prefs().setInt("displayFrameCap", 45);
  DisplayPage p(w, true);
  EXPECT_EQ(p.inForce(), DisplayChoice{});
  EXPECT_EQ(p.prefs().getInt("displayWindowMode"), 1);
  EXPECT_EQ(p.prefs().getInt("displayVsync"), 1);
  EXPECT_EQ(p.prefs().getInt("displayFrameCap"), -1);
  EXPECT_FALSE(p.button->activeSelf());
}

TEST(DisplaySettings, AChoiceTheWindowTookUpForThisRunIsShownButNotStored) {
  GameWorld w;
  w.engine.prefs().setInt("displayWindowMode", 1);
  RenderSettings::display = {.mode = WindowMode::Borderless};  // --fullscreen
  RenderSettings::displayTakenUp = true;
  DisplayPage p(w);
  EXPECT_TRUE(p.mode[2]->isOn());
  EXPECT_EQ(p.inForce().mode, WindowMode::Borderless);
  EXPECT_EQ(p.prefs().getInt("displayWindowMode"), 1) << "the player's own choice stays stored";
  RenderSettings::displayTakenUp = false;
  RenderSettings::display = {};
}

// F11 in the window changes the choice in force and stores it; the open page
// shows it at its next frame, and F11 goes on from the page's choice.
TEST(DisplaySettings, AChoiceMadeByF11ShowsOnThePageAndF11StartsFromThePagesChoice) {
  RenderSettings::displayTakenUp = true;
  RenderSettings::display = {};
  GameWorld w;
  DisplayPage p(w);
  ASSERT_TRUE(p.mode[0]->isOn());
  RenderSettings::display = fullscreenToggled(RenderSettings::display);  // what the window's F11 does
  storeDisplayChoice(p.prefs(), RenderSettings::display);
  w.frames(1);
  EXPECT_TRUE(p.mode[2]->isOn());
  EXPECT_FALSE(p.mode[0]->isOn());
  EXPECT_EQ(p.prefs().getInt("displayWindowMode"), 3);

  p.mode[1]->setIsOn(true);  // fullscreen on the page, then F11: windowed
  EXPECT_EQ(fullscreenToggled(p.inForce()), (DisplayChoice{.mode = WindowMode::Windowed}));
  EXPECT_EQ(fullscreenToggled({.mode = WindowMode::Borderless, .vsync = false, .frameCap = 30}),
            (DisplayChoice{.mode = WindowMode::Windowed, .vsync = false, .frameCap = 30}));
  RenderSettings::displayTakenUp = false;
  RenderSettings::display = {};
}

}  // namespace
}  // namespace vl::test
