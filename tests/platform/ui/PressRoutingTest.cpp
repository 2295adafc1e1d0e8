/*
 * Plays touches, mouse and keys into a UiWorld frame by frame and checks which element gets each
 * press. An input callback passed to frame() sets the pointers for that frame; the UI then routes
 * them and the test reads the outcome from UiProbe's recorded calls, the control or the named
 * input button. A press belongs to the element it began on until it ends or that element is
 * hidden. Elements need one frame of layout before presses can land on them, which is why the
 * scenes run a frame first.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/DeviceSwitch.hpp"
#include "platform/ui/OnScreenButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"

namespace vl::test {
namespace {

// One entry stands for exactly one click, with the argument after the colon.
const std::vector<std::string> kClicked{"Pause.Open:season1_HermesTrials"};

// A 200 × 100 button in the middle of a 1920 × 1080 screen: x 860…1060, y 490…590.
struct ButtonScene : UiWorld {
  // Initialisers run in declaration order after the UiWorld base, so the canvas exists when the
  // button is placed on it.
  Object* root = canvas();
  Object* button = element(root, "Button", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}));
  ButtonScene() {
    Object* pause = scene.createObject("Pause");
    pause->addComponent<UiProbe>();
    button->addComponent<UiImage>();
    // The click goes to the Pause object's UiProbe, which records it, so the tests need no real
    // screen to open.
    button->addComponent<Button>()->onClick = {call(pause, "Open", {Value("season1_HermesTrials")})};
    // A label over the button does not get in the way.
    element(button, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}})
        ->addComponent<UiText>()
        ->text = "Play";
    // Lays the button out, so that a test can press it straight away.
    frame();
  }
};

// A click needs both ends of the press: it must begin on the button and end on it.
TEST(UiPress, AButtonClicksWhenAPressEndsOnIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*play)(UiWorld&);
    bool clicks;
  };
  const Case cases[] = {
      {"touch down and up",
       [](UiWorld& w) {
         w.tap({960, 540});
       },
       true},
      {"down and up within one frame",
       [](UiWorld& w) {
         // Down and up arrive before any routing, so the click must come from the recorded press
         // and not from a state seen between frames.
         w.frame([](Input& in) {
           in.pointerDown(3, {900, 500});
           in.pointerUp(3, {900, 500});
         });
       },
       true},
      {"mouse click",
       [](UiWorld& w) {
         w.frame([](Input& in) {
           // The position is set before the button goes down, and (1000, 580) is inside the button
           // but off its centre.
           in.setMousePosition({1000, 580});
           in.setMouseButton(Mouse::Left, true);
         });
         w.frame([](Input& in) { in.setMouseButton(Mouse::Left, false); });
       },
       true},
      {"dragged off before the release",
       [](UiWorld& w) {
         w.frame([](Input& in) { in.pointerDown(1, {960, 540}); });
         // x 1200 is past the button's right edge at 1060, so the release falls outside.
         w.frame([](Input& in) { in.pointerMove(1, {1200, 540}); });
         w.frame([](Input& in) { in.pointerUp(1, {1200, 540}); });
       },
       false},
      {"pressed beside it and released on it",
       [](UiWorld& w) {
         // x 700 is left of the button's edge at 860. The press began on nothing, and releasing it
         // over the button must not adopt it.
         w.frame([](Input& in) { in.pointerDown(1, {700, 540}); });
         w.frame([](Input& in) { in.pointerUp(1, {960, 540}); });
       },
       false},
      {"a touch held from before the scene routed",
       [](UiWorld& w) {
         // Starts an input frame by hand, so that the touch goes down without being routed.
         w.input.beginFrame(++w.frameNumber);
         w.input.pointerDown(1, {960, 540});
         // With no input set, this scene frame passes the new touch by. When the input is back,
         // the touch is already held and no longer beginning, so it must not count as a press on
         // the button.
         w.ui().setInput(nullptr);
         w.scene.runFrame(1.0 / 60);
         w.ui().setInput(&w.input);
         w.frame();
         w.frame([](Input& in) { in.pointerUp(1, {960, 540}); });
       },
       false},
  };
  for (const Case& c : cases) {
    ButtonScene w;
    c.play(w);
    // Comparing the whole list also catches a click that is reported twice.
    EXPECT_EQ(UiProbe::calls, c.clicks ? kClicked : std::vector<std::string>{}) << c.what;
    // Once the pointer is up no press may stay behind, whether it clicked or not.
    EXPECT_EQ(w.ui().pressCount(), 0u) << c.what;
  }
}

TEST(UiPress, RoutingEarlyInTheFrameToo) {
  // The app may route right after the input is in; lateFrame then only lays out.
  ButtonScene w;
  w.frame([&](Input& in) {
    in.pointerDown(1, {960, 540});
    // Routes inside the input callback, before the rest of the frame runs.
    w.ui().update();
  });
  EXPECT_TRUE(UiProbe::calls.empty());
  w.frame([&](Input& in) {
    in.pointerUp(1, {960, 540});
    w.ui().update();
  });
  // Still one click, so the routing later in the same frame must not handle the release again.
  EXPECT_EQ(UiProbe::calls, kClicked);
}

TEST(UiPress, AShownOverlayBlocksTheClickAndAHiddenOneDoesNot) {
  // Where the lock goes relative to the button. Later siblings and canvases of higher order lie on
  // top and take the press first.
  enum class Place { AfterButton, BeforeButton, InsideButton, CanvasAbove, CanvasBelow };
  struct Case {
    const char* what;
    Place place;
    bool shown, raycastTarget, clicks;
  };
  const Case cases[] = {
      {"shown lock over the button", Place::AfterButton, true, true, false},
      {"hidden lock", Place::AfterButton, false, true, true},
      {"shown, not a raycast target", Place::AfterButton, true, false, true},
      {"earlier sibling: under the button", Place::BeforeButton, true, true, true},
      {"an icon inside the button presses the button", Place::InsideButton, true, true, true},
      {"on a canvas of higher order", Place::CanvasAbove, true, true, false},
      {"on a canvas of lower order", Place::CanvasBelow, true, true, true},
  };
  for (const Case& c : cases) {
    ButtonScene w;
    Object* parent = w.root;
    // The second argument is the canvas order; 1 puts the lock's canvas above the button's and -1
    // below it.
    if (c.place == Place::CanvasAbove) parent = w.canvas("Locks", 1);
    if (c.place == Place::CanvasBelow) parent = w.canvas("Locks", -1);
    if (c.place == Place::InsideButton) parent = w.button;
    // Centred like the button and larger, 300 × 300 against 200 × 100, so it covers the button
    // completely and the tap at (960, 540) hits both.
    Object* lock = w.element(parent, "Lock", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}));
    if (c.place == Place::BeforeButton) {
      // Siblings stack in the order they are created, so the button has to be made again to come
      // after the lock. The old one must be gone first, or it would remain under the lock.
      w.scene.destroyImmediate(w.button);  // rebuild the button after the lock
      w.button = w.element(w.root, "Button", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}));
      w.button->addComponent<Button>()->onClick = {
          call(w.scene.findPath("/Pause"), "Open", {Value("season1_HermesTrials")})};
    }
    lock->addComponent<UiImage>()->raycastTarget = c.raycastTarget;
    lock->setActive(c.shown);
    // Lays out the new elements before the tap; the scene's own first frame ran without them.
    w.frame();
    w.tap({960, 540});
    EXPECT_EQ(UiProbe::calls, c.clicks ? kClicked : std::vector<std::string>{}) << c.what;
  }
}

// The release is checked against what is on top at that moment, not just against where the press
// began.
TEST(UiPress, ALockShownDuringThePressStopsTheClick) {
  ButtonScene w;
  Object* lock = w.element(w.root, "Lock", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}));
  lock->addComponent<UiImage>();
  lock->setActive(false);
  w.frame();
  w.frame([](Input& in) { in.pointerDown(1, {960, 540}); });
  // Shown between the two frames, so the button has the press already when the lock covers it.
  lock->setActive(true);
  w.frame([](Input& in) { in.pointerUp(1, {960, 540}); });
  EXPECT_TRUE(UiProbe::calls.empty());
}

// A 300 × 300 joystick 100 from the bottom-left corner: centre (250, 830),
// travel 150, dead zone 15.
struct JoystickScene : UiWorld {
  // The order of these members matters: the canvas, the object on it, then the joystick added to
  // that object. The frame in the constructor lays them out.
  Object* root = canvas();
  Object* object = element(root, "Joystick", fixed({0, 0}, {0, 0}, {100, 100}, {300, 300}));
  VariableJoystick* joystick = object->addComponent<VariableJoystick>();
  JoystickScene() { frame(); }
};

// The value is the offset from the centre over the travel of 150, cut to length 1, with y turned
// to point up. So (75, 0) gives 0.5, and (-90, 120), which is 150 long, gives (-0.6, -0.8). (6, 8)
// is 10 long, inside the dead zone of 15, and gives 0.
TEST(UiJoystick, PointerDragGivesNormalisedValuesWithADeadZone) {
  JoystickScene w;
  struct Step {
    const char* what;
    Vec2 offset;  // from the centre, window coordinates (y down)
    Vec2 value;
  };
  const Step steps[] = {
      {"half right", {75, 0}, {0.5f, 0}},
      {"far up: normalised", {0, -600}, {0, 1}},
      {"down and left", {-90, 120}, {-0.6f, -0.8f}},
      {"inside the dead zone", {6, 8}, {0, 0}},
  };
  const Vec2 centre(250, 830);
  // The press has to begin on the joystick. Later steps such as 600 up leave its rectangle, but
  // the held press keeps steering it.
  w.frame([&](Input& in) { in.pointerDown(7, centre + steps[0].offset); });
  for (const Step& s : steps) {
    w.frame([&](Input& in) { in.pointerMove(7, centre + s.offset); });
    EXPECT_NEAR(w.joystick->horizontal(), s.value.x, 1e-5f) << s.what;
    EXPECT_NEAR(w.joystick->vertical(), s.value.y, 1e-5f) << s.what;
  }
  w.frame([&](Input& in) { in.pointerMove(7, centre + Vec2(150, 0)); });
  // The handle is reported in window coordinates, here at the full travel to the right.
  EXPECT_EQ(w.joystick->handlePosition(), centre + Vec2(150, 0));
  w.frame([&](Input& in) { in.pointerUp(7, centre); });
  EXPECT_EQ(w.joystick->value(), Vec2(0));
  EXPECT_FALSE(w.joystick->pressed());
}

// A script value hides the pointer but does not drop its press.
TEST(UiJoystick, ScriptValueStandsInForThePointer) {
  JoystickScene w;
  w.joystick->setScriptValue({0.3f, -1.f});
  // 325 is 75 right of the centre, so the pointer alone would give 0.5.
  w.frame([](Input& in) { in.pointerDown(1, {325, 830}); });
  EXPECT_EQ(w.joystick->value(), Vec2(0.3f, -1.f));
  // Reading the field through reflection gives the script value as well, not just the direct call.
  EXPECT_EQ(w.joystick->type().field("Horizontal")->get(*w.joystick), Value(0.3f));
  w.joystick->clearScriptValue();
  // The press made in the meantime shows at once, with no further frame.
  EXPECT_EQ(w.joystick->value(), Vec2(0.5f, 0));
}

TEST(UiJoystick, HidingItLetsGoAndAnOverlayKeepsPressesOff) {
  JoystickScene w;
  w.frame([](Input& in) { in.pointerDown(1, {325, 830}); });
  EXPECT_EQ(w.joystick->horizontal(), 0.5f);
  w.object->setActive(false);
  // Read without running a frame: hiding the object clears the value immediately.
  EXPECT_EQ(w.joystick->value(), Vec2(0));
  w.object->setActive(true);
  // Pointer 1 is still down, but moving it must not take hold again; that needs a new press.
  w.frame([](Input& in) { in.pointerMove(1, {325, 700}); });
  EXPECT_EQ(w.joystick->value(), Vec2(0)) << "the press was let go; it does not come back";
  w.frame([](Input& in) { in.pointerUp(1, {325, 700}); });

  // Created after the joystick and stretched over the whole canvas, so it lies on top and takes
  // the next press.
  Object* shade = w.element(w.root, "Shade", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  shade->addComponent<UiImage>();
  w.frame([](Input& in) { in.pointerDown(2, {325, 830}); });
  EXPECT_FALSE(w.joystick->pressed());
}

// The pad covers the right half, from x 960 on a 1920-wide screen, and follows the pointer that
// went down there.
TEST(UiLookPad, DeltaOfThePressHeldOnIt) {
  UiWorld w;
  auto* pad = w.element(w.canvas(), "Look", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}})
                  ->addComponent<UiTouchLookPad>();
  w.frame();
  w.frame([](Input& in) { in.pointerDown(4, {100, 500}); });  // left half: not the pad's
  w.frame([](Input& in) {
    // Pointer 4 moves 20 to the right in this frame, so a delta of 0 also shows that its movement
    // is not counted for the pad.
    in.pointerMove(4, {120, 500});
    in.pointerDown(5, {1500, 500});
  });
  EXPECT_EQ(pad->delta(), Vec2(0)) << "the frame a press begins";
  w.frame([](Input& in) { in.pointerMove(5, {1510, 480}); });
  // Pointer 5 went from (1500, 500) to (1510, 480): 10 right and 20 up, with y flipped from the
  // window's downward axis.
  EXPECT_EQ(pad->delta(), Vec2(10, 20)) << "y up";
  // A frame without movement must bring the delta back to 0, or the view would keep turning.
  w.frame();
  EXPECT_EQ(pad->delta(), Vec2(0));
  pad->setScriptDelta({4, -2});
  EXPECT_EQ(pad->delta(), Vec2(4, -2));
}

TEST(UiOnScreenButton, ReportsItsNamePressedThenHeldUntilThePressEnds) {
  UiWorld w;
  Object* root = w.canvas();
  Object* jump = w.element(root, "Jump", fixed({1, 0}, {1, 0}, {-60, 60}, {200, 200}));  // x 1660…1860, y 820…1020
  jump->addComponent<UiImage>();
  jump->addComponent<OnScreenButton>()->buttonName = "Jump";
  w.frame();
  const InputName name = w.input.name("Jump");
  // Reads down and held together: down is true in the frame the press lands, held for as long as
  // it lasts.
  auto state = [&] { return std::pair{w.input.buttonDown(name), w.input.buttonHeld(name)}; };

  w.frame([](Input& in) { in.pointerDown(1, {1750, 900}); });
  EXPECT_EQ(state(), std::pair(true, true)) << "pressed in the frame it lands";
  w.frame([](Input& in) { in.pointerMove(1, {1500, 900}); });
  EXPECT_EQ(state(), std::pair(false, true)) << "held while down, dragged off it too";
  w.frame([](Input& in) { in.pointerUp(1, {1500, 900}); });
  // A second frame after the release, so that both states have settled to false.
  w.frame();
  EXPECT_EQ(state(), std::pair(false, false));

  w.frame([](Input& in) {
    in.pointerDown(2, {1700, 1000});
    in.pointerUp(2, {1700, 1000});
  });
  // The press was over before the UI saw it, yet it must still be reported as down for this frame.
  EXPECT_TRUE(w.input.buttonDown(name)) << "a tap between two frames presses";
  w.frame([](Input& in) { in.pointerDown(3, {1000, 500}); });
  EXPECT_FALSE(w.input.buttonHeld(name)) << "a press elsewhere does not";

  w.frame([](Input& in) { in.pointerDown(4, {1750, 900}); });
  // The pointer stays down, so hiding the object is the one thing that can end the hold.
  jump->setActive(false);
  w.frame();
  EXPECT_FALSE(w.input.buttonHeld(name)) << "hidden, it lets go";
}

// The two lists are shown in turn, according to the device used last.
TEST(UiDeviceSwitch, ShowsTheOnScreenControlsForTouchesOnly) {
  UiWorld w;
  Object* root = w.canvas();
  Object* controls = w.element(root, "TouchControls", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  Object* crosshair = w.element(root, "Crosshair", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 8}));
  auto* sw = root->addComponent<DeviceSwitch>();
  sw->touch = {Ref<Object>(controls)};
  sw->desktop = {Ref<Object>(crosshair)};
  // No touch yet, so the first frame must pick the desktop list.
  w.frame();
  EXPECT_FALSE(controls->activeSelf()) << "a desktop without a touch screen";
  EXPECT_TRUE(crosshair->activeSelf());
  w.frame([](Input& in) { in.pointerDown(1, {100, 100}); });
  // The touch arrives in the frame before; this second frame gives the switch time to act on it.
  w.frame();
  EXPECT_TRUE(controls->activeSelf()) << "shown at the first touch";
  EXPECT_FALSE(crosshair->activeSelf());
  w.frame([](Input& in) { in.setKey(Key::W, true); });
  EXPECT_FALSE(controls->activeSelf()) << "hidden again when the keys are used";

  UiWorld phone({1080, 2400});
  // Set before the first frame, so the controls are chosen without any touch having happened.
  phone.input.setTouchScreen(true);
  Object* phoneRoot = phone.canvas();
  Object* phoneControls = phone.element(phoneRoot, "TouchControls", {.sizeDelta = {0, 0}});
  phoneRoot->addComponent<DeviceSwitch>()->touch = {Ref<Object>(phoneControls)};
  phone.frame();
  EXPECT_TRUE(phoneControls->activeSelf()) << "a touch screen shows them from the start";
}

}  // namespace
}  // namespace vl::test
