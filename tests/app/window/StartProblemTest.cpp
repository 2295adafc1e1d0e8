// A run that cannot start (a bad replay or input script, a scene that does
// not load) says why on the terminal with exit code 2 and, when it has a
// window, on a screen of its own there. The window runs offscreen; without
// any GL context these tests skip.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RenderTestSupport.hpp"
#include "Runner.hpp"
#include "platform/render/Image.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

class StartProblem : public test::WindowTest {};

TEST_F(StartProblem, IsShownInTheWindowAndKeepsItsLineAndExitCode) {
  struct Case {
    const char* name;
    const char* told;  // what the terminal says
  } cases[] = {{"replay", "noise.replay: not a replay file"},
               {"input", "bad.input:1:"},
               {"scene", "cannot start scene \"NoSuchScene\""}};
  const fs::path noise = folder.write("noise.replay", "not a run at all");
  const fs::path script = folder.write("bad.input", "press Jump at ten\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.headless = true;  // a hidden window, for the picture
    o.scene = "RenderTest";
    o.frames = 2;
    o.screenshot = fs::path("screenshots") / (std::string("start_problem_") + c.name + ".png");
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.width = 480;
    o.height = 270;
    if (c.name == std::string("replay")) o.scene.clear(), o.replay = noise;
    if (c.name == std::string("input")) o.input = script;
    if (c.name == std::string("scene")) o.scene = "NoSuchScene";
    fs::remove(o.screenshot);
    ::testing::internal::CaptureStderr();
    const int code = run(o, "vaultline");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find(c.told), std::string::npos) << err;

    // The screen: dark over most of the window, with light text on it.
    std::string error;
    const std::optional<Image> p = loadImage(o.screenshot, &error);
    ASSERT_TRUE(p) << error;
    int dark = 0, light = 0;
    for (std::size_t i = 0; i < p->rgba.size(); i += 4) {
      const std::uint8_t* px = &p->rgba[i];
      dark += px[0] < 40 && px[1] < 40 && px[2] < 50;
      light += px[0] > 180 && px[1] > 180 && px[2] > 180;
    }
    const int pixels = p->width * p->height;
    EXPECT_GT(dark, pixels / 2);
    EXPECT_GT(light, pixels / 200) << "the lines are written on it";
  }
}

}  // namespace
}  // namespace vl
