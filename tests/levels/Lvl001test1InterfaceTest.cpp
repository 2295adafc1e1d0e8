// The test level's in-play interface as a player meets it: the on-screen
// controls on a touch screen (and only there), laid out for phones held
// either way, the Jump and Crouch buttons working the rig, the crosshair and
// the controls hint of the device in use.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "levelflow/ControlsHint.hpp"
#include "levelflow/Crosshair.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {
namespace {

// Each test builds its own Level, which loads the scene in a GameWorld, then feeds it touches, pad
// buttons and axes and looks at the result. Checks read the scene itself: which objects are
// active, where their screen rectangles lie, and what the player's, crosshair's and audio
// components hold. Objects are found by path or tag, so renaming one in the scene data breaks
// these tests. Hand-fed input goes in after beginInput() and before the step() that should see it.
constexpr const char* kLevel = "lvl001test1";

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 100 and one starting at x 100 give 100 < 100, false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The clear space between two rectangles side by side or one above the other.
float gap(const ScreenRect& a, const ScreenRect& b) {
  // Each inner max is the distance along one axis, negative where the two overlap on it; the outer
  // max picks the axis that separates them. Spans x 0..10 and 30..40 at the same height 0..10 give
  // 20 across and -10 down, so 20. Placed diagonally, they give the larger axis distance, not the
  // straight line.
  return std::max(std::max(a.min.x - b.max.x, b.min.x - a.max.x), std::max(a.min.y - b.max.y, b.min.y - a.max.y));
}

bool inside(const ScreenRect& r, Vec2 screen) {
  // The far edges get half a pixel of slack for rounding; the near edges get none.
  return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x + 0.5f && r.max.y <= screen.y + 0.5f;
}

struct Level {
  GameWorld w;
  explicit Level(bool touchScreen, Vec2 screen = {1280, 720}) {
    // The device is set before the load, so the level already starts up on it.
    w.input().setTouchScreen(touchScreen);
    EXPECT_TRUE(w.load(kLevel));
    w.scene->system<UiSystem>().setScreen(screen.x, screen.y);
    w.frames(2);
  }
  Object* at(const std::string& path) {
    Object* o = w.scene->findPath(path);
    // A function that returns a value cannot use ASSERT_NE, so a wrong path is recorded with its
    // name and the null is still returned.
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  ScreenRect rect(const std::string& path) { return at(path)->getComponent<UiRect>()->screenRect(); }
  // An object under a hidden parent counts as not shown, even if it is active itself.
  bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
};

const std::string kControls = "/PauseMenu/GameplayCanvas/TouchControls";

TEST(Lvl001test1Interface, OnScreenControlsFitPhonesHeldEitherWayAndKeepClearOfEachOther) {
  const Vec2 screens[] = {{720, 1280}, {1080, 2400}, {1280, 576}, {2400, 1080}};
  // Two portrait and two landscape sizes, each with a freshly loaded level, so no layout carries
  // over from the screen before.
  for (Vec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    Level l(true, screen);
    ASSERT_TRUE(l.shown(kControls));
    // The checkpoint notice has to be running when the rectangles are read, since its banner is
    // one of those compared below.
    l.w.scene->findComponent<NoticeController>()->startRoutine("PlayCheckpointAnimation");
    l.w.frames(1);
    const ScreenRect stick = l.rect(kControls + "/Joystick"), jump = l.rect(kControls + "/JumpButton"),
                     crouch = l.rect(kControls + "/CrouchButton"), pause = l.rect(kControls + "/PauseButton"),
                     notice = l.rect("/Notices/Notice_CheckpointCanvas/Banner"),
                     hint = l.rect("/PauseMenu/GameplayCanvas/Hints"),
                     counter = l.rect("/LevelFlow/ModeCanvas/PanelTime");
    for (const ScreenRect& r : {stick, jump, crouch, pause, notice, hint}) EXPECT_TRUE(inside(r, screen));
    const float shorter = std::min(screen.x, screen.y);
    // On 720 x 1280 the joystick may be up to 288 pixels wide, on 1280 x 576 up to 230.
    EXPECT_LT(stick.max.x - stick.min.x, 0.4f * shorter) << "room for the look pad beside the joystick";
    EXPECT_LT(stick.max.x, screen.x / 2) << "the joystick in the left half, the look pad in the right";
    EXPECT_GT(jump.min.x, screen.x / 2);
    // Screen y grows downwards, so a bottom edge past three quarters of the height, 960 on a 1280
    // high screen, lies near the thumbs.
    EXPECT_GT(stick.max.y, screen.y * 0.75f) << "thumbs at the bottom";
    EXPECT_GT(jump.max.y, screen.y * 0.75f);
    EXPECT_FALSE(overlap(stick, crouch));
    // A finger is 88 pixels on a 720 × 1280 phone; the layout scales with the shorter side.
    EXPECT_GE(gap(jump, crouch), 88.f * shorter / 720.f) << "a finger's gap between Jump and Crouch";
    EXPECT_FALSE(overlap(notice, pause)) << "notices stay clear of the pause button";
    EXPECT_FALSE(overlap(notice, hint));
    EXPECT_FALSE(overlap(notice, counter)) << "the checkpoint notice leaves the Time counter readable";
    EXPECT_FALSE(overlap(hint, stick));
  }
}

TEST(Lvl001test1Interface, TheJumpAndCrouchButtonsWorkTheRigByTouch) {
  Level l(true, {1080, 2400});
  auto* controller = l.w.scene->findWithTag("Player")->getComponent<Pure_FPP_Controller>();
  l.w.frames(20);
  // Press and release go into separate frames, so the button sees the finger down in one step and
  // up in the next. Both use the same pointer id, 5, and the same point, or the release would not
  // belong to the press.
  auto tap = [&](const std::string& button) {
    const Vec2 p = l.rect(kControls + "/" + button).center();
    l.w.beginInput();
    l.w.input().pointerDown(5, p);
    l.w.step();
    l.w.beginInput();
    l.w.input().pointerUp(5, p);
    l.w.step();
  };
  tap("JumpButton");
  EXPECT_EQ(controller->JumpsAvailable, 1) << "the jump was taken";
  // The jump gets 40 frames to play out before the crouch is asked for.
  l.w.frames(40);
  tap("CrouchButton");
  EXPECT_TRUE(controller->isCrouchRepeat);
}

TEST(Lvl001test1Interface, ADesktopShowsTheCrosshairAndTheKeysUntilATouch) {
  Level l(false);
  EXPECT_FALSE(l.shown(kControls)) << "on-screen controls cannot be used with a captured mouse";
  EXPECT_TRUE(l.shown("/PauseMenu/GameplayCanvas/Crosshair"));
  EXPECT_TRUE(l.shown("/PauseMenu/GameplayCanvas/Hints/KeysHint"));
  EXPECT_FALSE(l.shown("/PauseMenu/GameplayCanvas/Hints/TouchHint"));

  // A pad button alone must change the hint from keys to gamepad; no setting is touched.
  l.w.beginInput();
  l.w.input().setGamepadButton(PadButton::South, true);
  l.w.step();
  EXPECT_TRUE(l.shown("/PauseMenu/GameplayCanvas/Hints/GamepadHint"));
  EXPECT_FALSE(l.shown("/PauseMenu/GameplayCanvas/Hints/KeysHint"));
  EXPECT_FALSE(l.shown(kControls)) << "a gamepad needs no on-screen controls";

  l.w.beginInput();
  // The touch lands on the bare screen while the controls are still hidden, so it is the touch
  // itself that brings them up.
  l.w.input().pointerDown(1, {900, 300});
  l.w.step();
  l.w.frames(1);
  EXPECT_TRUE(l.shown(kControls)) << "the first touch shows them";
  EXPECT_FALSE(l.shown("/PauseMenu/GameplayCanvas/Crosshair"));
  EXPECT_TRUE(l.shown("/PauseMenu/GameplayCanvas/Hints/TouchHint"));

  l.w.frames(400);  // 8 s
  // All three are checked, since the device changed twice on the way and no earlier hint may come
  // back.
  for (const char* hint : {"KeysHint", "GamepadHint", "TouchHint"})
    EXPECT_FALSE(l.shown(std::string("/PauseMenu/GameplayCanvas/Hints/") + hint)) << "over after 8 s";
}

TEST(Lvl001test1Interface, TheCrosshairIsASettingThatIsKept) {
  Level l(false);
  auto* crosshair = l.w.scene->findComponent<Crosshair>();
  ASSERT_NE(crosshair, nullptr);
  ASSERT_TRUE(crosshair->toggle);
  EXPECT_TRUE(crosshair->toggle->isOn());
  crosshair->toggle->setIsOn(false);  // as the controls panel's toggle does
  l.w.frames(1);
  EXPECT_FALSE(l.shown("/PauseMenu/GameplayCanvas/Crosshair"));
  // The choice is stored as a number, and off is 2, not 0.
  EXPECT_EQ(l.w.engine.prefs().getInt("crosshair"), 2);

  // Loading again in the same GameWorld keeps the engine and its preferences but builds a new
  // scene, so the crosshair is looked up afresh below instead of through the old pointer.
  ASSERT_TRUE(l.w.load(kLevel));  // the next level keeps the choice
  l.w.frames(2);
  EXPECT_FALSE(l.w.scene->findPath("/PauseMenu/GameplayCanvas/Crosshair")->activeInHierarchy());
  EXPECT_FALSE(l.w.scene->findComponent<Crosshair>()->toggle->isOn());
}

TEST(Lvl001test1Interface, ThePauseMenuQuitsTheGame) {
  Level l(false);
  // Checked before the click, so that the request seen at the end can only come from the button.
  EXPECT_FALSE(l.w.engine.app().quitRequested());
  l.w.scene->findComponent<PauseController>()->PauseLevel();
  l.w.frames(1);
  Object* o = l.at("/PauseMenu/PauseCanvas/QuitGameButton");
  ASSERT_TRUE(o && o->activeInHierarchy());
  o->getComponent<Button>()->Click();
  EXPECT_TRUE(l.w.engine.app().quitRequested()) << "the desktop quits from the pause menu";
}

TEST(Lvl001test1Interface, QuittingTheGameIsADesktopsButton) {
  Level l(true);
  l.w.scene->findComponent<PauseController>()->PauseLevel();
  l.w.frames(1);
  EXPECT_FALSE(l.shown("/PauseMenu/PauseCanvas/QuitGameButton")) << "phones are left by their own button";
  // This button shows that the pause screen is open, so the missing quit button is hidden on its
  // own account.
  EXPECT_TRUE(l.shown("/PauseMenu/PauseCanvas/QuitToMenuButton"));
}

TEST(Lvl001test1Interface, FallingOffTheWorldEndsInTheKillFloorAndARespawn) {
  Level l(false);
  Object* player = l.w.scene->findWithTag("Player");
  auto* health = player->getComponent<PlayerHealth>();
  // Taken before the player is moved, as the place the respawn must return to.
  const Vec3 start = player->position();
  player->setPosition({0, 1.1f, -9.6f});  // at the back edge of the ground
  l.w.dt = 0.02;
  const InputName forward = l.w.input().name("Vertical");
  int frames = 0;
  // Stops at the first frame the player is dead, or after 400 frames, 8 s at 0.02 s each, if the
  // fall never ends.
  for (; frames < 400 && !health->isPlayerDie; ++frames) {
    l.w.beginInput();
    l.w.input().setPlatformAxis(forward, -1);  // walking backwards off it
    l.w.step();
  }
  ASSERT_TRUE(health->isPlayerDie) << "the fall ends in the kill floor, y " << player->position().y;
  EXPECT_LT(player->position().y, -10);
  // The stick is let go, or the revived player could walk off from the start before the distance
  // is measured.
  l.w.input().clearPlatformAxis(forward);
  // 75 frames are 1.5 s, a little more than the 1.4 s from death to respawn.
  l.w.frames(75);
  EXPECT_TRUE(health->isLiveActive);
  EXPECT_LT(glm::distance(player->position(), start), 0.2f) << "back at the start";
}

TEST(Lvl001test1Interface, TheLevelHasItsSoundtrackItsMomentsSoundAndStepsKeepAWalkingRhythm) {
  Level l(false);
  // A missing source or clip gives an empty name, so the check fails with a message instead of
  // following a null pointer.
  auto clipOf = [](const AudioSource* s) { return s && s->clip ? s->clip->name() : std::string(); };
  const AudioSource* music = l.at("/LevelFlow/Music")->getComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(clipOf(music).find("soundtrack_"), std::string::npos) << clipOf(music);
  EXPECT_EQ(l.w.scene->findComponent<PauseController>()->MusicSinX.get(), music);

  auto* notices = l.w.scene->findComponent<NoticeController>();
  notices->startRoutine("PlayCheckpointAnimation");
  l.w.frames(1);
  const AudioSource* checkpoint = l.at("/Notices/Notice_CheckpointCanvas")->getComponent<AudioSource>();
  EXPECT_TRUE(checkpoint->isPlaying());
  EXPECT_EQ(clipOf(checkpoint), "checkpoint");
  notices->PlayNotice_Death();
  l.w.frames(1);
  EXPECT_EQ(clipOf(l.at("/Notices/Notice_DeathCanvas")->getComponent<AudioSource>()), "death");
  EXPECT_TRUE(l.at("/Notices/Notice_DeathCanvas")->getComponent<AudioSource>()->isPlaying());
  // Only the clip's assignment is checked here; the level-end notice is not played.
  EXPECT_EQ(clipOf(l.at("/Notices/Notice_LevelEndCanvas")->getComponent<AudioSource>()), "level_complete");
  notices->startRoutine("PlayNotice_Respawn");

  // Two seconds of walking at 6 units a second: a step every 0.38 s or so,
  // not six a second.
  const AudioSource* steps = l.w.scene->findWithTag("Player")->getComponent<AudioSource>();
  const InputName forward = l.w.input().name("Vertical");
  l.w.dt = 0.02;
  int started = 0;
  for (int f = 0; f < 100; ++f) {
    // Read before the step, so a sound counts only in the frame it starts, not in each frame it
    // goes on playing. The name check below keeps other clips of the same source out of the count.
    const bool idle = !steps->isPlaying();
    l.w.beginInput();
    l.w.input().setPlatformAxis(forward, 1);
    l.w.step();
    started += idle && steps->isPlaying() && clipOf(steps).find("walk_") != std::string::npos;
  }
  // 2 s at one step per 0.38 s makes about 5, with one either way allowed; six a second would make
  // 12.
  EXPECT_GE(started, 4);
  EXPECT_LE(started, 6);
}

}  // namespace
}  // namespace vl::test
