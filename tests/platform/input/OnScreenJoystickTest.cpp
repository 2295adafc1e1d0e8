/*
 * Checks how an on-screen joystick turns a press position into a value from -1 to 1 on each axis,
 * with y up, and how it follows one press over time. Input is fed with touches or the mouse, and
 * update() has to run after those events in each frame for the joystick to see them. A value set
 * by script takes the place of the press until it is cleared.
 */
#include <gtest/gtest.h>

#include "platform/input/OnScreenJoystick.hpp"

namespace vl {
namespace {

// A 200 × 200 joystick with its centre at (100, 100) and a 50 pixel radius.
OnScreenJoystickDef def(bool snapX = false, bool snapY = false) {
  return {.area = {{0, 0}, {200, 200}}, .radius = 50.f, .deadZone = 0.1f, .snapX = snapX, .snapY = snapY};
}

TEST(OnScreenJoystick, ValueForAPressPosition) {
  struct Case {
    const char* what;
    bool snapX, snapY;
    Vec2 offset;  // window pixels from the centre, y down
    Vec2 expected;
  };
  // An offset is divided by the radius of 50 and y changes sign: (10, -40) gives (0.2, 0.8).
  // Beyond the rim only the direction counts, so (60, 80), 100 long, gives (0.6, -0.8). Snapping
  // makes an axis 0 or a full 1 by the angle of the push: with snap x, (10, -40) is steep enough
  // for x to be 0, while (20, -40) gives 1.
  const Case cases[] = {
      {"right, half way", false, false, {25, 0}, {0.5f, 0}},
      {"up is positive", false, false, {0, -25}, {0, 0.5f}},
      {"past the rim is normalised", false, false, {100, 0}, {1, 0}},
      {"long diagonal is normalised", false, false, {60, 80}, {0.6f, -0.8f}},
      {"inside the dead zone", false, false, {3, -3}, {0, 0}},
      {"no snap: a steep push has some x", false, false, {10, -40}, {0.2f, 0.8f}},
      {"snap x: steep push", true, false, {10, -40}, {0, 0.8f}},
      {"snap x: tilted push", true, false, {20, -40}, {1, 0.8f}},
      {"snap y: flat push", false, true, {40, -10}, {0.8f, 0}},
      {"snap y: rising push", false, true, {-40, 30}, {-0.8f, -1}},
      {"snap both: diagonal", true, true, {30, -30}, {1, 1}},
      {"snap both: dead zone stays 0", true, true, {2, 2}, {0, 0}},
  };
  for (const Case& c : cases) {
    OnScreenJoystick joy(def(c.snapX, c.snapY));
    Vec2 v = joy.valueAt(Vec2(100, 100) + c.offset);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
  }
}

TEST(OnScreenJoystick, FollowsATouchFromPressToRelease) {
  Input in;
  OnScreenJoystick joy(def());
  in.beginFrame(1);
  in.pointerDown(1, {300, 300});  // outside: not taken
  joy.update(in);
  EXPECT_FALSE(joy.pressed());

  in.beginFrame(2);
  in.pointerDown(2, {125, 100});
  joy.update(in);
  EXPECT_TRUE(joy.pressed());
  EXPECT_FLOAT_EQ(joy.horizontal(), 0.5f);

  in.beginFrame(3);
  in.pointerMove(2, {400, 100});  // dragged far outside the area: still held, full right
  joy.update(in);
  EXPECT_FLOAT_EQ(joy.horizontal(), 1.f);
  // The handle stops at the rim, 100 + 50 = 150, however far the touch goes.
  EXPECT_EQ(joy.handlePosition(), Vec2(150, 100));

  in.beginFrame(4);
  in.pointerUp(2, {400, 100});
  joy.update(in);
  EXPECT_FALSE(joy.pressed());
  EXPECT_EQ(joy.value(), Vec2(0.f));
}

TEST(OnScreenJoystick, MouseAndFloatingCentre) {
  Input in;
  OnScreenJoystickDef d = def();
  d.floating = true;
  OnScreenJoystick joy(d);
  in.beginFrame(1);
  in.setMousePosition({20, 20});
  in.setMouseButton(Mouse::Left, true);
  joy.update(in);
  // A floating joystick moves its centre to where the press began, so the press itself reads as 0.
  EXPECT_EQ(joy.center(), Vec2(20, 20));
  EXPECT_EQ(joy.value(), Vec2(0.f));

  in.beginFrame(2);
  in.setMousePosition({20, 45});
  joy.update(in);
  // 25 pixels below the new centre is half the radius, and down is negative.
  EXPECT_FLOAT_EQ(joy.vertical(), -0.5f);

  in.beginFrame(3);
  in.setMouseButton(Mouse::Left, false);
  joy.update(in);
  // Letting go brings the centre back to the middle of the area.
  EXPECT_EQ(joy.center(), Vec2(100, 100));
  EXPECT_EQ(joy.value(), Vec2(0.f));
}

TEST(OnScreenJoystick, ScriptedValueStandsInUntilCleared) {
  Input in;
  OnScreenJoystick joy(def());
  joy.setValue({0, 1});
  in.beginFrame(1);
  // The update finds no press, yet it must not overwrite the scripted value.
  joy.update(in);
  EXPECT_EQ(joy.value(), Vec2(0, 1));
  joy.clearValue();
  EXPECT_EQ(joy.value(), Vec2(0.f));
}

}  // namespace
}  // namespace vl
