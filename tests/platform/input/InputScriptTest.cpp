/*
 * Checks the input script language in two stages: text parsed into a script or a single error
 * message, then a script played frame by frame into an Input. The parser tests compare whole
 * messages with their file name and line number, so a change of wording breaks them. The player
 * tests step an Input and an InputScriptPlayer through the same frame numbers and compare each
 * frame with a table row. Each frame has to begin on the Input before the player applies its
 * lines, and the state is read after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"

namespace vl {
namespace {

TEST(InputScriptParse, ReadsTheExampleScript) {
  InputScriptParse r = loadInputScript(VL_TEST_DATA "/demo.input");
  ASSERT_TRUE(r.script) << r.error;
  const InputScript& s = *r.script;
  ASSERT_EQ(s.inputs.size(), 11u);
  EXPECT_EQ(s.inputs[0].action, ScriptAction::HoldAxis);
  EXPECT_EQ(s.inputs[0].name, "Vertical");
  EXPECT_EQ(s.inputs[0].first, 10u);
  EXPECT_EQ(s.inputs[0].last, 120u);
  EXPECT_EQ(s.inputs[0].line, 2);
  EXPECT_EQ(s.inputs[3].action, ScriptAction::PressKey);
  EXPECT_EQ(s.inputs[3].key, Key::Space);
  EXPECT_EQ(s.inputs[10].name, "Mouse X");
  EXPECT_FLOAT_EQ(s.inputs[10].value.x, 2.5f);
  // The range 10-120 of the first input sets this: the last frame of a script is the largest one
  // its lines reach, not that of its final line.
  EXPECT_EQ(s.lastFrame(), 120u);

  // Calls come by frame, lines of one frame in their order.
  ASSERT_EQ(s.calls.size(), 5u);
  EXPECT_EQ(s.calls[0].frame, 10u);
  EXPECT_EQ(s.calls[0].objectPath, "/Menu");
  EXPECT_EQ(s.calls[0].component, "MainMenu");
  EXPECT_EQ(s.calls[0].operation, "OpenPanel");
  // The argument is a variant, so its type counts as well as its value: a string, a number, a bool
  // and an object path each have their own alternative.
  EXPECT_EQ(s.calls[0].argument, CallArgument(std::string("settings")));
  EXPECT_EQ(s.calls[1].argument, CallArgument(0.75));
  EXPECT_EQ(s.calls[2].argument, CallArgument(true));
  EXPECT_EQ(s.calls[3].argument, CallArgument(ObjectPath{"/Menu/Settings"}));
  EXPECT_EQ(s.calls[4].frame, 60u);
  EXPECT_EQ(s.calls[4].operation, "onPauseButtonClick");
  // A call written without an argument holds monostate, which keeps it apart from a call given an
  // empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(s.calls[4].argument));

  InputScriptParse missing = loadInputScript(VL_TEST_DATA "/no-such.input");
  EXPECT_FALSE(missing.script);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(missing.error.rfind(VL_TEST_DATA "/no-such.input: cannot read the input script", 0), 0u) << missing.error;
}

TEST(InputScriptParse, CommentsBlankLinesWindowsLineEndsAndAByteOrderMark) {
  // The whole test runs twice, without and with the three bytes of the UTF-8 byte order mark in
  // front. The mark must change neither the result nor the line numbers.
  for (const std::string start : {"", "\xEF\xBB\xBF"}) {
    InputScriptParse r = parseInputScript(start + "  # nothing yet\r\n\r\n\tpress \"Jump\" at 3 # now\r\n", "a.input");
    ASSERT_TRUE(r.script) << r.error;
    ASSERT_EQ(r.script->inputs.size(), 1u);
    EXPECT_EQ(r.script->inputs[0].name, "Jump");
    EXPECT_EQ(r.script->inputs[0].line, 3);
    // With no text, or with the mark alone, the parse still succeeds, so an empty script is not an
    // error.
    EXPECT_TRUE(parseInputScript(start, "empty.input").script);
    // The last line needs no line end.
    EXPECT_TRUE(parseInputScript(start + "press Jump at 1", "a.input").script);
  }
  // Only the file's start may carry the mark.
  EXPECT_FALSE(parseInputScript("press Jump at 1\n\xEF\xBB\xBFpress Jump at 2\n", "a.input").script);
}

TEST(InputScriptParse, EachBadLineGetsItsMessage) {
  struct Case {
    std::string line;
    std::string message;
  };
  // Longer than the parser quotes in full: a message shows the first 40 characters and then "...".
  const std::string longName(100, 'x');
  // Each row breaks one rule, and the message quotes the word where reading stopped. In "look 4
  // frames 0-5" that word is "frames", as a second number was due there. 1e39 is too large for a
  // float, whose limit is about 3.4e38, so it is refused as not finite, like nan and -inf. A
  // quoted "hold" is a string and not a command. The length limit holds for comments too: "# " and
  // 5000 letters make 5002 bytes.
  const Case cases[] = {
      {"jmp at 3",
       R"(expected a command (hold, press, key, pad, touch, drag, screen, joystick, look, report or call), got "jmp")"},
      {longName + " at 3",
       "expected a command (hold, press, key, pad, touch, drag, screen, joystick, look, report or call), got \"" +
           std::string(40, 'x') + "...\""},
      {"\"hold\" Vertical 1 at 3",
       R"(expected a command (hold, press, key, pad, touch, drag, screen, joystick, look, report or call), got "hold")"},
      {"hold Vertical 1 frames ten", R"(expected a frame range like 10-20, got "ten")"},
      {"hold Vertical 1 frames 10 - 20", R"(expected a frame range like 10-20, got "10")"},
      {"hold Vertical 1 frames 20-10",
       R"(expected a frame range like 10-20 whose first frame is not after its last, got "20-10")"},
      {"hold Vertical 1 frames 5-20000000", R"(expected a frame range like 10-20 within 0-10000000, got "5-20000000")"},
      {"hold Vertical 1 at", R"(expected a frame number from 0 to 10000000, got the end of the line)"},
      {"hold Vertical 1 when 3", R"(expected "at <frame>" or "frames <first>-<last>", got "when")"},
      {"press Jump at 10000001", R"(expected a frame number from 0 to 10000000, got "10000001")"},
      {"press Jump at -1", R"(expected a frame number from 0 to 10000000, got "-1")"},
      {"press Jump at 2.5", R"(expected a frame number from 0 to 10000000, got "2.5")"},
      {"press Jump frames 1-2", R"(expected "at <frame>", got "frames")"},
      {"press Jump", R"(expected "at <frame>", got the end of the line)"},
      {"hold Vertical fast frames 1-2", R"(expected an axis value, got "fast")"},
      {"hold Vertical 1x frames 1-2", R"(expected an axis value, got "1x")"},
      {"hold Vertical nan frames 1-2", R"(expected a finite number, got "nan")"},
      {"hold Vertical -inf frames 1-2", R"(expected a finite number, got "-inf")"},
      {"hold Vertical 1e39 frames 1-2", R"(expected a finite number, got "1e39")"},
      {"hold \"\" 1 frames 1-2", R"(expected an axis name, got "")"},
      {"hold Vertical 1 at 5 extra", R"(expected the end of the line, got "extra")"},
      {"key Spcae at 3", R"(expected a key name like Space, A, 7, LeftArrow or F1, got "Spcae")"},
      {"joystick 2 0 frames 0-5", R"(expected a joystick value from -1 to 1, got "2")"},
      {"look 4 frames 0-5", R"(expected a vertical movement in pixels, got "frames")"},
      {"report jump Jump at 4", R"(expected press, hold or axis after report, got "jump")"},
      {"call Menu MainMenu.OpenPanel at 10", R"(expected an object path like /Menu/Button, got "Menu")"},
      {"call /Menu//Panel MainMenu.OpenPanel at 10",
       R"(expected an object path like /Menu/Button, got "/Menu//Panel")"},
      {"call /Menu MainMenu at 10",
       R"(expected Component.operation like PauseController.onPauseButtonClick, got "MainMenu")"},
      {"call /Menu Main-Menu.Open at 10",
       R"(expected Component.operation like PauseController.onPauseButtonClick, got "Main-Menu.Open")"},
      {"call /Menu MainMenu.OpenPanel maybe at 10",
       R"(expected an argument (a "string", a number, true, false or an /object/path) or "at", got "maybe")"},
      {"call /Menu MainMenu.OpenPanel \"a\" \"b\" at 10", R"(expected "at <frame>", got "b")"},
      {"call /Menu MainMenu.OpenPanel \"settings at 10", R"(expected a closing " to end the string)"},
      {"press \"Jump\"at 3", R"(expected a space after the closing " of a string)"},
      {"press Jump at 1\x01", "expected printable text, got the control character 0x01"},
      {"# " + std::string(5000, 'x'), "expected a line of at most 4096 bytes, got 5002 bytes"},
      {"pad buton South at 3", R"(expected button or stick after pad, got "buton")"},
      {"pad button Souht at 3", R"(expected a gamepad button like South, East, Start, Back or DpadUp, got "Souht")"},
      {"pad stick middle 0 1 at 3", R"(expected left or right after pad stick, got "middle")"},
      {"pad stick left 0 1.5 frames 1-2", R"(expected a stick value from -1 to 1, got "1.5")"},
      {"touch 1 down 10 10 at 3",
       "expected a screen line (screen <width> <height>) before the first touch, to say what window size its "
       "positions are in"},
      {"screen 2400", R"(expected a screen side from 64 to 16384 pixels, got the end of the line)"},
      {"screen 20000 1080", R"(expected a screen side from 64 to 16384 pixels, got "20000")"},
  };
  for (const Case& c : cases) {
    InputScriptParse r =
        parseInputScript("# a demo\npress Jump at 1\n" + c.line + "\npress Jump at 9\n", "tests/demo.input");
    EXPECT_FALSE(r.script) << c.line;
    EXPECT_EQ(r.error, "tests/demo.input:3: " + c.message) << c.line;
  }
}

// Touch lines come after the script's screen; these are on the 2400x1080 one.
TEST(InputScriptParse, EachBadTouchGetsItsMessage) {
  struct Case {
    std::string lines;
    int line;
    std::string message;
  };
  const Case cases[] = {
      {"touch 100 down 1 1 at 3", 2, R"(expected a touch id from 0 to 99, got "100")"},
      {"touch 1 press 1 1 at 3", 2, R"(expected down, move or up after the touch id, got "press")"},
      {"touch 1 down 2500 10 at 3", 2, R"(expected a position on the 2400x1080 screen, got "2500")"},
      {"touch 1 down 10 -1 at 3", 2, R"(expected a position on the 2400x1080 screen, got "-1")"},
      {"touch 1 down 10 10 frames 3-4", 2, R"(expected "at <frame>", got "frames")"},
      {"drag 1 0 0 10 10 at 3", 2, R"(expected "frames <first>-<last>", got "at")"},
      {"screen 800 600", 2, R"(expected one screen line, got a second (the first is line 1))"},
      {"touch 1 move 5 5 at 3", 2,
       R"(expected touch 1 to be down on frame 3 (put it down with "touch 1 down <x> <y> at <frame>" first), got a move)"},
      {"touch 1 down 5 5 at 3\ntouch 1 up at 4\ntouch 1 up at 6", 4,
       R"(expected touch 1 to be down on frame 6 (put it down with "touch 1 down <x> <y> at <frame>" first), got an up)"},
      {"touch 2 down 5 5 at 3\ntouch 2 down 6 6 at 8", 3,
       R"(expected touch 2 to be up before it goes down on frame 8, got it down since line 2 (lift it with "touch 2 up at <frame>"))"},
      {"drag 3 0 0 9 9 frames 2-6\ntouch 3 down 1 1 at 7", 3,
       R"(expected one line a frame for touch 3, got a second on frame 7 (line 2 has it then))"},
      // Lines out of frame order are put in order first; the wrong one is still named.
      {"touch 4 up at 9\ntouch 4 down 1 1 at 2\ntouch 4 move 1 1 at 2", 4,
       R"(expected one line a frame for touch 4, got a second on frame 2 (line 3 has it then))"},
  };
  for (const Case& c : cases) {
    InputScriptParse r = parseInputScript("screen 2400 1080\n" + c.lines + "\n", "t.input");
    EXPECT_FALSE(r.script) << c.lines;
    EXPECT_EQ(r.error, "t.input:" + std::to_string(c.line) + ": " + c.message) << c.lines;
  }
}

TEST(InputScriptPlayer, PlaysTheGamepadAndTouchesAsTheirDevicesDo) {
  // Overlapping lines are the point here: two stick lines meet on frame 3, the button lines
  // overlap on frame 2, and touch 1 and the drag run at the same time. The screen line has to come
  // before the touches, since their positions are checked against it.
  InputScriptParse r = parseInputScript(R"(
pad stick left 0 1 frames 1-3
pad stick left 0.1 0 at 3      # inside the dead zone; the later line wins
pad button South at 2
pad button East frames 2-3
screen 800 600
touch 1 down 100 500 at 1
touch 1 move 120 480 at 2
touch 1 up at 4
drag 7 600 300 640 300 frames 2-4
)",
                                        "devices.input");
  ASSERT_TRUE(r.script) << r.error;
  // Asserted because the next line dereferences the optional.
  ASSERT_TRUE(r.script->screen);
  EXPECT_EQ(r.script->screen->width, 800);
  EXPECT_EQ(r.script->lastFrame(), 5u);  // the drag lifts after its last frame
  Input in;
  // The script is moved into the player, so everything the test wants from it is read before this
  // line.
  InputScriptPlayer player(std::move(*r.script), in);
  // Handles come from the same Input that the player writes to. South reaches Jump and East
  // reaches Crouch through the default button bindings.
  InputName vertical = in.name("Vertical"), jump = in.name("Jump"), crouch = in.name("Crouch");

  // What the Input must show after one frame has been applied; the index of the row is the frame
  // number.
  struct Expect {
    float vertical;
    bool jumpDown, crouchHeld;
    InputDevice device;
    // Touches 1 and 7: -1 when not in the list, else the phase, with x.
    int phase1;
    float x1;
    int phase7;
    float x7;
  };
  constexpr int kNone = -1, kDown = int(PointerPhase::Down), kHeld = int(PointerPhase::Held),
                kUp = int(PointerPhase::Up);
  // The drag covers 40 pixels over frames 2-4, so touch 7 is at 600, 620 and 640, and lifts on
  // frame 5 where it ended. Touch 1 has no line on frame 3 and stays held at 120. On frame 3 the
  // later stick line wins with 0.1, which the dead zone turns into 0. A touch goes down on frames
  // 1 and 2, and the device is Touch there although the gamepad is used too; from frame 3 on it is
  // Gamepad.
  const Expect frames[] = {
      /* 0 */ {0, false, false, InputDevice::KeyboardMouse, kNone, 0, kNone, 0},
      /* 1 */ {1, false, false, InputDevice::Touch, kDown, 100, kNone, 0},
      /* 2 */ {1, true, true, InputDevice::Touch, kHeld, 120, kDown, 600},
      /* 3 */ {0, false, true, InputDevice::Gamepad, kHeld, 120, kHeld, 620},
      /* 4 */ {0, false, false, InputDevice::Gamepad, kUp, 120, kHeld, 640},
      /* 5 */ {0, false, false, InputDevice::Gamepad, kNone, 0, kUp, 640},
  };
  for (std::uint64_t f = 0; f < std::size(frames); ++f) {
    const Expect& e = frames[f];
    // The frame must begin first: presses and releases belong to the current frame, and beginning
    // a new one afterwards would age them.
    in.beginFrame(f);
    player.apply(f);
    SCOPED_TRACE("frame " + std::to_string(f));
    // The stick goes through its dead zone as a real one does.
    EXPECT_FLOAT_EQ(in.axis(vertical), e.vertical);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);
    EXPECT_EQ(in.buttonDown(jump), e.jumpDown);
    EXPECT_EQ(in.buttonHeld(crouch), e.crouchHeld);
    EXPECT_EQ(in.device(), e.device);
    for (auto [id, phase, x] : {std::tuple{1, e.phase1, e.x1}, std::tuple{7, e.phase7, e.x7}}) {
      // Looked up by id on each frame, since places in the list shift when a touch leaves: touch 7
      // is still there on frame 5, after touch 1 has gone.
      const int i = in.pointerIndex(id);
      ASSERT_EQ(i < 0 ? kNone : int(in.pointers()[std::size_t(i)].phase), phase) << "touch " << id;
      // A missing touch has index -1, so the list may be read only when the index is not negative.
      if (i >= 0) {
        EXPECT_FLOAT_EQ(in.pointers()[std::size_t(i)].position.x, x) << "touch " << id;
      }
    }
  }
}

TEST(InputScriptPlayer, AppliesEachFrame) {
  // Three routes are mixed here. The hold, press and key lines act as platform input, the report
  // lines act as on-screen controls, and the joystick, look and call lines come back from the
  // player itself. The report lines start at frame 5, after the platform input has ended, so the
  // two do not blur each other in the table.
  InputScriptParse r = parseInputScript(R"(
hold Vertical 1 frames 2-3
press Jump at 2
press Jump at 3
hold button Crouch frames 2-4
key LeftArrow frames 2-3
key Return at 3
joystick 0 1 frames 1-2
joystick 0.5 0 at 2      # the later line wins
look 4 0 frames 2-3
report press Jump at 5
report hold Crouch frames 5-6
report axis Horizontal -0.5 at 5
call /Menu MainMenu.OpenPanel "settings" at 3
call /PauseCanvas/PauseButton PauseController.onPauseButtonClick at 3
)",
                                        "play.input");
  ASSERT_TRUE(r.script) << r.error;
  Input in;
  InputScriptPlayer player(std::move(*r.script), in);
  InputName vertical = in.name("Vertical"), horizontal = in.name("Horizontal");
  InputName jump = in.name("Jump"), crouch = in.name("Crouch");

  struct Expect {
    float vertical, horizontal;
    bool jumpDown, crouchHeld, crouchDown, leftHeld, returnDown;
    // Empty on frames where no line gives a value, which differs from a value of zero.
    std::optional<Vec2> joystick, look;
    std::size_t calls;
  };
  // On frame 2 LeftArrow turns Horizontal to -1, and Crouch is both down and held; on frames 3 and
  // 4 it is only held. Jump is down on frames 2 and 3 in a row, as each press line counts as a new
  // press. On frame 2 the later joystick line replaces (0, 1) with (0.5, 0). The axis reported on
  // frame 5 stays at -0.5 on frames 6 and 7, as an on-screen axis holds until it is set again,
  // while the reported Crouch ends after frame 6.
  const Expect frames[] = {
      /* 0 */ {0, 0, false, false, false, false, false, std::nullopt, std::nullopt, 0},
      /* 1 */ {0, 0, false, false, false, false, false, Vec2(0, 1), std::nullopt, 0},
      /* 2 */ {1, -1, true, true, true, true, false, Vec2(0.5f, 0), Vec2(4, 0), 0},
      /* 3 */ {1, -1, true, true, false, true, true, std::nullopt, Vec2(4, 0), 2},
      /* 4 */ {0, 0, false, true, false, false, false, std::nullopt, std::nullopt, 0},
      /* 5 */ {0, -0.5f, true, true, false, false, false, std::nullopt, std::nullopt, 0},
      /* 6 */ {0, -0.5f, false, true, false, false, false, std::nullopt, std::nullopt, 0},
      /* 7 */ {0, -0.5f, false, false, false, false, false, std::nullopt, std::nullopt, 0},
  };
  for (std::uint64_t f = 0; f < std::size(frames); ++f) {
    const Expect& e = frames[f];
    in.beginFrame(f);
    // Returns just the calls of this frame, for the test to compare; two lines name frame 3, so
    // that frame has two and the others none.
    std::span<const ScriptCall> calls = player.apply(f);
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_FLOAT_EQ(in.axis(vertical), e.vertical);
    EXPECT_FLOAT_EQ(in.axis(horizontal), e.horizontal);
    EXPECT_EQ(in.buttonDown(jump), e.jumpDown);
    EXPECT_EQ(in.buttonHeld(crouch), e.crouchHeld);
    // A reported hold does not count as a press, so this stays false on frame 5 although Crouch
    // becomes held there.
    EXPECT_EQ(in.buttonDown(crouch), e.crouchDown);
    EXPECT_EQ(in.keyHeld(Key::LeftArrow), e.leftHeld);
    EXPECT_EQ(in.keyDown(Key::Return), e.returnDown);
    EXPECT_EQ(player.joystick(), e.joystick);
    EXPECT_EQ(player.look(), e.look);
    // Stops the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(calls.size(), e.calls);
    if (e.calls == 2) {
      // Calls of the same frame keep the order of their lines, so the menu call comes first.
      EXPECT_EQ(calls[0].operation, "OpenPanel");
      EXPECT_EQ(calls[1].objectPath, "/PauseCanvas/PauseButton");
    }
  }
}

}  // namespace
}  // namespace vl
