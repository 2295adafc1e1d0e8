#include <gtest/gtest.h>

#include "platform/input/TouchLookPad.hpp"

namespace vl {
namespace {

// The right half of a 400 × 200 window.
const TouchLookPadDef kPad{.area = {{200, 0}, {400, 200}}};

TEST(TouchLookPad, MovementOfTheHeldTouchWithYUp) {
  Input in;
  TouchLookPad pad(kPad);
  in.beginFrame(1);
  in.pointerDown(5, {300, 100});
  pad.update(in);
  EXPECT_TRUE(pad.pressed());
  EXPECT_EQ(pad.delta(), Vec2(0.f));  // no movement in the frame the press begins

  in.beginFrame(2);
  in.pointerMove(5, {310, 90});
  pad.update(in);
  EXPECT_EQ(pad.delta(), Vec2(10, 10));

  in.beginFrame(3);
  pad.update(in);
  EXPECT_EQ(pad.delta(), Vec2(0.f));

  in.beginFrame(4);
  in.pointerMove(5, {50, 150});  // leaving the area does not end the press
  pad.update(in);
  EXPECT_EQ(pad.delta(), Vec2(-260, -60));

  in.beginFrame(5);
  in.pointerUp(5, {60, 150});
  pad.update(in);
  EXPECT_FALSE(pad.pressed());
  EXPECT_EQ(pad.delta(), Vec2(0.f));
}

TEST(TouchLookPad, PressOutsideThePadIsIgnored) {
  Input in;
  TouchLookPad pad(kPad);
  in.beginFrame(1);
  in.pointerDown(1, {100, 100});
  pad.update(in);
  in.beginFrame(2);
  in.pointerMove(1, {150, 100});
  pad.update(in);
  EXPECT_FALSE(pad.pressed());
  EXPECT_EQ(pad.delta(), Vec2(0.f));
}

TEST(TouchLookPad, MousePressReadsTheMousePosition) {
  Input in;
  TouchLookPad pad(kPad);
  in.beginFrame(1);
  in.setMousePosition({250, 50});
  in.setMouseButton(Mouse::Left, true);
  pad.update(in);
  in.beginFrame(2);
  in.setMousePosition({245, 60});
  pad.update(in);
  EXPECT_EQ(pad.delta(), Vec2(-5, -10));
  in.beginFrame(3);
  in.setMouseButton(Mouse::Left, false);
  pad.update(in);
  EXPECT_FALSE(pad.pressed());
}

TEST(TouchLookPad, KeepsItsOwnTouchWhenAnEarlierOneEnds) {
  // Joystick thumb down first, look thumb second; the joystick thumb lifts and
  // the look thumb moves down a place in the touch list.
  Input in;
  TouchLookPad pad(kPad);
  in.beginFrame(1);
  in.pointerDown(1, {50, 150});
  in.pointerDown(2, {300, 100});
  pad.update(in);
  in.beginFrame(2);
  in.pointerUp(1, {50, 150});
  pad.update(in);
  in.beginFrame(3);
  in.pointerMove(2, {303, 100});
  pad.update(in);
  EXPECT_EQ(in.pointerIndex(2), 0);
  EXPECT_EQ(pad.delta(), Vec2(3, 0));
}

TEST(TouchLookPad, ScriptedDeltaStandsInUntilCleared) {
  Input in;
  TouchLookPad pad(kPad);
  pad.setDelta({4, 0});
  in.beginFrame(1);
  pad.update(in);
  EXPECT_EQ(pad.delta(), Vec2(4, 0));
  pad.clearDelta();
  EXPECT_EQ(pad.delta(), Vec2(0.f));
}

}  // namespace
}  // namespace vl
