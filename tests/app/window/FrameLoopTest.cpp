// The window and the headless run share one frame loop: an input script
// plays the same in both, frame for frame. The window runs offscreen
// (SDL_VIDEODRIVER=offscreen); without any GL context these tests skip.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FrameLoop.hpp"
#include "GameWorld.hpp"
#include "RenderTestSupport.hpp"
#include "WindowRunner.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/VariableJoystick.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Writes down, with the input frame, what the frame's components get from a
// script: presses, the on-screen joystick, calls, the pause; and any frame
// whose time is not the run's fixed 0.02 s.
class ScriptProbe : public Component {
 public:
  std::vector<std::string> seen;

  void update() override {
    Input& in = engine().input();
    if (in.buttonDown("Jump")) note("Jump");
    if (Vec2 v = object().getComponent<VariableJoystick>()->value(); v != Vec2(0.f))
      note("joystick " + number(v.x) + " " + number(v.y));
    if (std::abs(time().unscaledDeltaTime() - 0.02) > 1e-6) note("dt " + number(time().unscaledDeltaTime()));
  }
  void poke(float value) { note("poke " + number(value)); }
  void onPauseButtonClick() { note("pause"); }

  static void reflect(TypeBuilder<ScriptProbe>& t) {
    t.op("poke", &ScriptProbe::poke).op("onPauseButtonClick", &ScriptProbe::onPauseButtonClick);
  }

 private:
  void note(const std::string& what) { seen.push_back(std::to_string(engine().input().frame()) + " " + what); }
  static std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
};

class FrameLoopRun : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    static const bool registered = (TypeRegistry::instance().add<ScriptProbe>("ScriptProbe"), true);
    (void)registered;
  }

  Options options(const std::string& script, std::uint64_t frames) const {
    std::ofstream(dir / "run.input") << script;
    Options o;
    o.headless = true;
    o.frames = frames;
    o.dt = 0.02;
    o.input = dir / "run.input";
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.width = 64;
    o.height = 64;
    return o;
  }
};

TEST_F(FrameLoopRun, AScriptsPressesCallsAndJoystickLandOnTheSameFramesInTheWindowAsHeadless) {
  const Options o = options(
      "press Jump at 3\n"
      "call /Probe ScriptProbe.poke 2.5 at 4\n"
      "joystick 0.5 -1 frames 6-7\n"
      "press Pause at 8\n",
      10);
  auto probeRun = [&](bool window) {
    Engine engine(test::GameWorld::def());
    Scene& scene = engine.scenes().replaceWithEmpty("Probe");
    scene.createObject("Camera")->addComponent<Camera>();
    Object* probe = scene.createObject("Probe");
    probe->addComponent<VariableJoystick>();
    auto* record = probe->addComponent<ScriptProbe>();
    if (window) {
      // The script is the only input of a replay: the window's own keys are left out.
      EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
      SDL_Event escape{};
      escape.type = SDL_KEYDOWN;
      escape.key.state = SDL_PRESSED;
      escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      EXPECT_EQ(SDL_PushEvent(&escape), 1) << SDL_GetError();
      EXPECT_EQ(runWindow(o, engine), 0);
      SDL_QuitSubSystem(SDL_INIT_EVENTS);
    } else {
      EXPECT_EQ(runHeadless(o, engine), 0);
    }
    EXPECT_EQ(engine.time().frameCount(), 10u);
    return record->seen;
  };

  const std::vector<std::string> expected = {"3 Jump", "4 poke 2.5", "6 joystick 0.5 -1", "7 joystick 0.5 -1",
                                             "8 pause"};
  EXPECT_EQ(probeRun(false), expected);
  EXPECT_EQ(probeRun(true), expected);
}

TEST_F(FrameLoopRun, TheTestLevelsDemoReplaysInTheWindowAsHeadless) {
  std::ifstream demo(fs::path(VL_TEST_ASSETS) / "input" / "lvl001test1-demo.input");
  std::stringstream script;
  script << demo.rdbuf();
  auto dump = [&](bool window) {
    Options o = options(script.str(), 300);
    o.dump = dir / (window ? "window.json" : "headless.json");
    Engine engine(test::GameWorld::def());
    EXPECT_TRUE(engine.scenes().loadNow("lvl001test1"));
    EXPECT_EQ(window ? runWindow(o, engine) : runHeadless(o, engine), 0);
    std::ifstream in(o.dump);
    nlohmann::json d = nlohmann::json::parse(in);
    // The interface is laid out for the screen it is on: the window's 64 × 64
    // against the headless 1920 × 1080.
    for (auto& object : d["objects"]) object["components"].erase("UiRect");
    return d;
  };
  const nlohmann::json headless = dump(false);
  nlohmann::json window = dump(true);
  // The window's log adds its GL and sound lines to the game's.
  nlohmann::json gameLines = nlohmann::json::array();
  for (const auto& line : window["log"])
    if (std::find(headless["log"].begin(), headless["log"].end(), line) != headless["log"].end())
      gameLines.push_back(line);
  window["log"] = gameLines;
  EXPECT_EQ(headless["frame"], 300);
  EXPECT_EQ(window, headless) << "first difference: " << nlohmann::json::diff(headless, window).dump().substr(0, 400);
}

}  // namespace
}  // namespace vl
