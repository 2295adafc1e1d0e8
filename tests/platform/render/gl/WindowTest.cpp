/*
 * Opens hidden windows through SDL and checks their size, context, display modes, event
 * translation and the message given when opening fails. For events, the test fills SDL's queue,
 * lets one pollEvents call drain it into a Recorder and compares the recorded lines with the
 * expected list, order included. The video driver is chosen through process-wide state, so it has
 * to be set before a window is created, and the test that changes it puts the old value back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "RenderTestSupport.hpp"
#include "platform/core/log.hpp"
#include "platform/render/Window.hpp"

namespace vl {
namespace {

// Writes every call down as one short line.
struct Recorder : EventSink {
  std::vector<std::string> calls;
  // The callers build their line on a temporary stream. The rvalue operator<< keeps the stream's
  // own type, so the whole chain binds to this parameter and str() can be called; the temporary
  // lives until add returns.
  void add(const std::ostringstream& s) { calls.push_back(s.str()); }
  void onKey(KeyCode k, bool down) override {
    // Enum values are written as numbers, so the expected lines in the test depend on the numeric
    // values of the enums.
    add(std::ostringstream() << "key " << int(k) << (down ? " down" : " up"));
  }
  void onMouseMotion(float dx, float dy, float x, float y) override {
    add(std::ostringstream() << "motion " << dx << " " << dy << " " << x << " " << y);
  }
  void onMouseButton(MouseButton b, bool down, float x, float y) override {
    add(std::ostringstream() << "button " << int(b) << (down ? " down " : " up ") << x << " " << y);
  }
  void onTouch(std::int64_t id, TouchPhase phase, float x, float y) override {
    add(std::ostringstream() << "touch " << id << " " << int(phase) << " " << x << " " << y);
  }
  void onGamepadAxis(GamepadAxis a, float v) override { add(std::ostringstream() << "axis " << int(a) << " " << v); }
  void onGamepadButton(GamepadButton b, bool down) override {
    add(std::ostringstream() << "pad " << int(b) << (down ? " down" : " up"));
  }
  void onQuit() override { calls.push_back("quit"); }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.setEcho(false);
    // Has to run before Window::create, which opens the display.
    test::useOffscreenDriver();
    std::string error;
    window = Window::create(
        {.width = 320, .height = 180, .vsync = false, .hidden = true, .mouseAsTouch = true, .log = &log}, &error);
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
  }
  // Declared before the window, which is given a pointer to it: members are destroyed in reverse
  // order, so the log outlives the window.
  Log log;
  std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensAtTheAskedSizeWithACoreContext) {
  EXPECT_EQ(window->drawableSize().width, 320);
  EXPECT_EQ(window->drawableSize().height, 180);
  EXPECT_EQ(window->glApi(), GlApi::Core33) << window->glVersion();
  EXPECT_FALSE(window->glVersion().empty());
  EXPECT_TRUE(log.contains("GL context: OpenGL 3.3 core (" + window->glVersion() + ", " + window->glRenderer() + ")"));
  window->swap();
  window->swap();
  EXPECT_EQ(window->swapCount(), 2u);
}

TEST_F(WindowTest, GoesFullscreenBorderlessAndBackToAWindow) {
  EXPECT_EQ(window->mode(), WindowMode::Windowed);
  // Ends on Borderless, so the fullscreen check after the loop shows that this mode counts as
  // fullscreen too, and the step back to Windowed starts from it.
  for (WindowMode m : {WindowMode::Fullscreen, WindowMode::Borderless, WindowMode::Windowed, WindowMode::Borderless}) {
    ASSERT_TRUE(window->setMode(m)) << SDL_GetError();
    EXPECT_EQ(window->mode(), m);
  }
  EXPECT_TRUE(window->fullscreen());
  window->setMode(WindowMode::Windowed);
  EXPECT_EQ(window->size().width, 320) << "back at its own size";
  EXPECT_TRUE(window->setVsync(false));
}

TEST_F(WindowTest, TranslatesSdlEventsIntoSinkCalls) {
  // Takes the event by value and SDL copies it into the queue, so the test can go on changing e.
  // SDL_PushEvent returns 1 when the event was queued.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F3;
  push(e);
  e.key.repeat = 1;  // auto-repeat is not a new press
  push(e);
  // SDL_Event is a union, so it is cleared before a new type is filled in; otherwise bytes of the
  // previous event could be read as fields of the next.
  e = {};
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 3;
  e.motion.yrel = -2;
  e.motion.x = 13;
  e.motion.y = 18;
  push(e);
  e.motion.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch is dropped
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 13;
  e.button.y = 18;
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  // Finger positions are fractions of the window: 0.5 × 320 = 160 and 0.25 × 180 = 45, as expected
  // below.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL counts down as positive while the sink gets up as positive, so the full 32767 arrives as
  // -1.
  e.caxis.value = 32767;  // pushed down
  push(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // Triggers report from 0 to 1, so the negative value is raised to 0.
  e.caxis.value = -32768;  // a trigger at rest on some drivers
  push(e);
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);

  Recorder r;
  window->pollEvents(r);
  // Thirteen lines come from thirteen queued events: the repeated key and the touch's mouse copy
  // add nothing, while the left press, motion and release each add a touch line with id -1,
  // because the window was created with mouseAsTouch. Phases 0, 1 and 2 are begin, move and end.
  std::vector<std::string> expected = {"key 60 down",
                                       "key 26 up",
                                       "button 1 down 10 20",
                                       "touch -1 0 10 20",
                                       "motion 3 -2 13 18",
                                       "touch -1 1 13 18",
                                       "button 1 up 13 18",
                                       "touch -1 2 13 18",
                                       "touch 7 0 160 45",
                                       "axis 1 -1",
                                       "axis 5 0",
                                       "pad 3 down",
                                       "quit"};
  EXPECT_EQ(r.calls, expected);
}

TEST(WindowCreate, UnavailableVideoDriverGivesAMessage) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // The text is copied because setenv may invalidate the pointer from getenv; afterwards old
  // serves just to tell whether the variable was set.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  std::unique_ptr<Window> w = Window::create({.hidden = true}, &error);
  // Restored before the checks, so the tests that follow get their driver back whatever the
  // outcome. A variable that was not set is removed, since an empty value is not the same as none.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(w, nullptr);
  EXPECT_NE(error.find("cannot open a display"), std::string::npos) << error;
  EXPECT_NE(error.find("SDL_VIDEODRIVER=no-such-driver"), std::string::npos) << error;
}

}  // namespace
}  // namespace vl
