/*
 * Checks how an Input merges keys, mouse, gamepad, touches, scripted values and on-screen reports
 * into named buttons and axes. A test begins a frame, feeds raw events and then queries, and it
 * begins another frame to see what ends and what stays. Presses, releases, button reports and
 * mouse movement last one frame, while held keys, stick positions and on-screen axes persist.
 * Frame numbers have to grow from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/check.hpp"
#include "platform/input/Input.hpp"

namespace vl {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // The length of the frame matters for the right stick, which turns at a rate per second; the
  // other tests leave it at a sixtieth.
  void frame(std::uint64_t f, float seconds = 1.f / 60.f) { in.beginFrame(f, seconds); }

  Input in;
  // These handles come from the Input above, so they must be declared after it.
  InputName jump = in.name("Jump");
  InputName crouch = in.name("Crouch");
  InputName vertical = in.name("Vertical");
  InputName horizontal = in.name("Horizontal");
};

TEST_F(InputTest, NamesResolveOnceToTheSameHandle) {
  EXPECT_EQ(in.name("Jump"), jump);
  EXPECT_NE(jump, crouch);
  EXPECT_EQ(in.nameText(crouch), "Crouch");
  // An unknown name still gets a handle that can be queried; it reads as not held and as 0.
  InputName unknown = in.name("NoSuchButton");
  frame(1);
  EXPECT_FALSE(in.buttonHeld(unknown));
  EXPECT_EQ(in.axis(unknown), 0.f);
}

TEST_F(InputTest, ButtonReportCountsOnlyInItsFrame) {
  frame(1);
  in.reportButtonDown(jump);
  EXPECT_TRUE(in.buttonDown(jump));
  EXPECT_TRUE(in.buttonHeld(jump));  // a press is a held button too
  EXPECT_FALSE(in.buttonDown(crouch));

  frame(2);
  EXPECT_FALSE(in.buttonDown(jump));
  EXPECT_FALSE(in.buttonHeld(jump));
}

TEST_F(InputTest, QueryInALaterFrameClearsEveryOldReport) {
  frame(1);
  in.reportButtonDown(jump);
  in.reportButtonHeld(crouch);
  EXPECT_EQ(in.onScreenReportCount(), 2u);

  frame(2);
  // Asking about one button in the new frame drops the reports of every button, so the count is 0
  // before Crouch is asked about.
  EXPECT_FALSE(in.buttonHeld(jump));
  EXPECT_EQ(in.onScreenReportCount(), 0u);
  EXPECT_FALSE(in.buttonHeld(crouch));
}

TEST_F(InputTest, FirstReportOfANewFrameClearsEarlierOnes) {
  frame(1);
  in.reportButtonDown(jump);
  frame(2);
  in.reportButtonHeld(crouch);
  in.reportButtonHeld(crouch);
  // The press from frame 1 is gone and the repeated report counts once, which leaves 1.
  EXPECT_EQ(in.onScreenReportCount(), 1u);
  EXPECT_FALSE(in.buttonDown(jump));
  EXPECT_TRUE(in.buttonHeld(crouch));
  EXPECT_FALSE(in.buttonDown(crouch));  // held, not pressed
}

TEST_F(InputTest, OnScreenAxisStaysUntilSetAgainAndAddsToThePlatform) {
  frame(1);
  in.setAxis(vertical, 0.5f);
  EXPECT_FLOAT_EQ(in.axis(vertical), 0.5f);
  frame(2);
  frame(3);
  EXPECT_FLOAT_EQ(in.axis(vertical), 0.5f);
  in.setKey(Key::W, true);
  // The on-screen 0.5 and the key's 1 add up, and the sum is not limited to 1.
  EXPECT_FLOAT_EQ(in.axis(vertical), 1.5f);
  in.setPlatformAxis(vertical, -0.25f);  // stands in for the keys
  // The platform value replaces the key's 1 and does not add to it: 0.5 - 0.25 = 0.25.
  EXPECT_FLOAT_EQ(in.axis(vertical), 0.25f);
  in.clearPlatformAxis(vertical);
  in.setAxis(vertical, 0.f);
  // W has been held throughout, so clearing the override brings its 1 back.
  EXPECT_FLOAT_EQ(in.axis(vertical), 1.f);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  frame(1);
  in.setKey(Key::Space, true);
  EXPECT_TRUE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.keyHeld(Key::Space));
  EXPECT_TRUE(in.buttonDown(jump));
  frame(2);
  in.setKey(Key::Space, true);  // a key repeat is not a new press
  EXPECT_FALSE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.keyHeld(Key::Space));
  EXPECT_TRUE(in.buttonHeld(jump));
  EXPECT_FALSE(in.buttonDown(jump));
  frame(3);
  in.setKey(Key::Space, false);
  EXPECT_TRUE(in.keyUp(Key::Space));
  EXPECT_FALSE(in.keyHeld(Key::Space));
  frame(4);
  // Down and up between two frames still counts as a press.
  in.setKey(Key::Space, true);
  in.setKey(Key::Space, false);
  EXPECT_TRUE(in.keyDown(Key::Space));
  EXPECT_FALSE(in.keyHeld(Key::Space));
}

TEST_F(InputTest, DefaultButtonBindings) {
  struct Case {
    const char* name;
    Key key;
  };
  const Case cases[] = {
      {"Jump", Key::Space},         {"Crouch", Key::C},     {"Crouch", Key::LeftCtrl},       {"Cancel", Key::Escape},
      {"Pause", Key::Escape},       {"Horizontal", Key::A}, {"Horizontal", Key::RightArrow}, {"Vertical", Key::W},
      {"Vertical", Key::DownArrow},
  };
  std::uint64_t f = 1;
  for (const Case& c : cases) {
    // Each row needs a new frame, or the press of the row before would still show.
    frame(f++);
    in.setKey(c.key, true);
    EXPECT_TRUE(in.buttonDown(c.name)) << c.name << " / " << keyName(c.key);
    EXPECT_TRUE(in.buttonHeld(c.name)) << c.name << " / " << keyName(c.key);
    // Released so that the key does not carry over into the next row; Crouch and Escape each
    // appear in two rows.
    in.setKey(c.key, false);
  }
  frame(f++);
  in.setGamepadButton(PadButton::South, true);
  in.setGamepadButton(PadButton::East, true);
  EXPECT_TRUE(in.buttonDown(jump));
  EXPECT_TRUE(in.buttonDown(crouch));
  EXPECT_FALSE(in.buttonHeld(vertical));  // the gamepad does not hold the movement buttons
}

TEST_F(InputTest, AxisReadsItsMostDeflectedSource) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;
    float leftX;
    float expected;
  };
  // Keys for the same direction count once and opposite ones cancel. The stick rows fit a dead
  // zone of 0.15: (0.575 - 0.15) / 0.85 = 0.5. In the last row the key's -1 is further from 0 than
  // the stick, so it wins whole and the two are not summed.
  const Case cases[] = {
      {"nothing", {}, 0.f, 0.f},
      {"D", {Key::D}, 0.f, 1.f},
      {"A", {Key::A}, 0.f, -1.f},
      {"A and D cancel", {Key::A, Key::D}, 0.f, 0.f},
      {"D and RightArrow do not add up", {Key::D, Key::RightArrow}, 0.f, 1.f},
      {"stick inside the dead zone", {}, 0.1f, 0.f},
      {"stick rescaled past the dead zone", {}, 0.575f, 0.5f},
      {"stick full", {}, -1.f, -1.f},
      {"key beats a smaller stick", {Key::A}, 0.5f, -1.f},
  };
  std::uint64_t f = 1;
  for (const Case& c : cases) {
    frame(f++);
    for (Key k : c.keys) in.setKey(k, true);
    // Set on every row, also to 0, so that the stick of the row before does not linger.
    in.setGamepadAxis(PadAxis::LeftX, c.leftX);
    EXPECT_NEAR(in.axis(horizontal), c.expected, 1e-6f) << c.what;
    for (Key k : c.keys) in.setKey(k, false);
  }
}

TEST_F(InputTest, TheDeviceInUseFollowsTheLatestInput) {
  frame(1);
  EXPECT_EQ(in.device(), InputDevice::KeyboardMouse) << "no touch screen, no input yet";
  in.setTouchScreen(true);
  EXPECT_EQ(in.device(), InputDevice::Touch) << "a touch screen and no input yet";

  using Act = void (*)(Input&);
  struct Case {
    const char* what;
    Act act;
    InputDevice device;
  };
  // The order of the rows matters, as the device carries over from one to the next. The stick
  // inside its dead zone expects Touch only because the row before it was a touch.
  const Case cases[] = {
      {"a key", [](Input& i) { i.setKey(Key::W, true); }, InputDevice::KeyboardMouse},
      {"a touch the mouse made",
       [](Input& i) {
         i.pointerDown(4, {10, 10}, true);
       },
       InputDevice::KeyboardMouse},
      {"a touch",
       [](Input& i) {
         i.pointerDown(3, {10, 10});
       },
       InputDevice::Touch},
      {"a stick inside its dead zone", [](Input& i) { i.setGamepadAxis(PadAxis::LeftX, 0.1f); }, InputDevice::Touch},
      {"a stick pushed", [](Input& i) { i.setGamepadAxis(PadAxis::RightX, 0.5f); }, InputDevice::Gamepad},
      {"a mouse movement", [](Input& i) { i.addMouseDelta(0, 2); }, InputDevice::KeyboardMouse},
      {"a gamepad button", [](Input& i) { i.setGamepadButton(PadButton::South, true); }, InputDevice::Gamepad},
      {"a mouse click", [](Input& i) { i.setMouseButton(Mouse::Left, true); }, InputDevice::KeyboardMouse},
      {"letting go of a key", [](Input& i) { i.setKey(Key::W, false); }, InputDevice::KeyboardMouse},
  };
  std::uint64_t f = 2;
  for (const Case& c : cases) {
    frame(f++);
    c.act(in);
    EXPECT_EQ(in.device(), c.device) << c.what;
  }
}

TEST_F(InputTest, LookAxesFromMouseAndRightStick) {
  InputName mx = in.name("Mouse X"), my = in.name("Mouse Y");
  frame(1);
  in.addMouseDelta(6.f, 4.f);
  in.addMouseDelta(4.f, -24.f);        // movements add up over the frame
  EXPECT_FLOAT_EQ(in.axis(mx), 3.5f);  // 0.35 a pixel
  // The movements sum to 4 - 24 = -20 pixels. Screen y grows downwards while the axis grows
  // upwards, so the result is 20 × 0.35 = 7.
  EXPECT_FLOAT_EQ(in.axis(my), 7.f);   // moved up on the screen
  frame(2, 0.5f);
  // Mouse movement belongs to its own frame and is gone in the next.
  EXPECT_FLOAT_EQ(in.axis(mx), 0.f);
  in.setGamepadAxis(PadAxis::RightX, 1.f);
  EXPECT_FLOAT_EQ(in.axis(mx), 400.f);  // 800 per second over half a second: 160° a second at 0.2° a unit
  in.setGamepadAxis(PadAxis::RightX, 0.575f);
  // The push past the dead zone is 0.5, and its square, 0.25, scales the full 400 down to 100.
  EXPECT_NEAR(in.axis(mx), 100.f, 1e-3f) << "half the push past the dead zone turns a quarter as fast";
}

TEST_F(InputTest, TheStickDeadZoneIsRoundAndTheSticksStayInTheCircle) {
  InputName horizontal = in.name("Horizontal"), vertical = in.name("Vertical");
  // About 0.707; a stick with this on both axes has a length of exactly 1, the rim of the circle.
  const float diag = std::sqrt(0.5f);
  struct Case {
    const char* what;
    float x, y;
    float wantX, wantY;
  };
  // The length of the push decides, not each axis alone: (0.1, -0.1) is about 0.141 long and
  // inside the 0.15 zone. At 0.235 the result is 0.085 / 0.85 = 0.1. The corner (1, -1) is about
  // 1.414 long and is scaled back to length 1 with its direction kept.
  const Case cases[] = {
      {"centre", 0.f, 0.f, 0.f, 0.f},
      {"inside the zone", 0.1f, -0.1f, 0.f, 0.f},
      {"just outside the zone", 0.f, 0.235f, 0.f, 0.1f},
      {"45 degrees, full push on a round gate: past 0.7, a full move", diag, diag, diag, diag},
      {"beyond the circle: a square gate's corner", 1.f, -1.f, diag, -diag},
  };
  std::uint64_t f = 1;
  for (const Case& c : cases) {
    frame(f++);
    in.setGamepadAxis(PadAxis::LeftX, c.x);
    in.setGamepadAxis(PadAxis::LeftY, c.y);
    EXPECT_NEAR(in.axis(horizontal), c.wantX, 1e-5f) << c.what;
    EXPECT_NEAR(in.axis(vertical), c.wantY, 1e-5f) << c.what;
  }
}

TEST_F(InputTest, ScriptedPlatformButtonHasEdges) {
  frame(1);
  in.setPlatformButton(crouch, true);
  EXPECT_TRUE(in.buttonDown(crouch));
  frame(2);
  in.setPlatformButton(crouch, true);
  // Setting it again while it is held is not a new press, the same as a key repeat.
  EXPECT_FALSE(in.buttonDown(crouch));
  EXPECT_TRUE(in.buttonHeld(crouch));
  frame(3);
  in.setPlatformButton(crouch, false);
  EXPECT_FALSE(in.buttonHeld(crouch));
}

TEST_F(InputTest, TouchesGoDownHeldUpAndAway) {
  frame(1);
  in.pointerDown(7, {10, 20});
  in.pointerDown(9, {30, 40});
  ASSERT_EQ(in.pointers().size(), 2u);
  EXPECT_EQ(in.pointers()[0].phase, PointerPhase::Down);
  frame(2);
  in.pointerMove(7, {11, 21});
  in.pointerUp(9, {31, 41});
  EXPECT_EQ(in.pointers()[0].phase, PointerPhase::Held);
  EXPECT_EQ(in.pointers()[0].position, Vec2(11, 21));
  // A lifted touch stays in the list for the frame in which it ends, so that a reader can see the
  // release; the next frame drops it.
  EXPECT_EQ(in.pointers()[1].phase, PointerPhase::Up);
  frame(3);
  EXPECT_EQ(in.pointers().size(), 1u);
  EXPECT_EQ(in.pointerIndex(7), 0);
  EXPECT_EQ(in.pointerIndex(9), -1);
}

TEST_F(InputTest, FrameNumbersMustGrow) {
  // The quiet handler stands in while checks are made to fail on purpose. It returns, and the
  // failed check then throws std::logic_error.
  CheckHandler old = setCheckHandler([](const char*, int, const std::string&) {});
  frame(5);
  EXPECT_THROW(frame(5), std::logic_error);
  // A default handle did not come from name(), so querying with it fails the check.
  EXPECT_THROW(in.axis(InputName{}), std::logic_error);
  // The handler is global to the process, so it is put back for the tests that follow.
  setCheckHandler(old);
}

}  // namespace
}  // namespace vl
