// The game's window loop drawing the RenderTest scene offscreen
// (SDL_VIDEODRIVER=offscreen, Mesa's software renderer) and writing
// screenshots, in-process. Without any GL context these tests skip.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "RenderTestSupport.hpp"
#include "Runner.hpp"
#include "WindowRunner.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Window.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

Vec3 mean(const Image& p, int x0, int y0, int x1, int y1) {
  Vec3 sum(0.f);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* c = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
      sum += Vec3(c[0], c[1], c[2]);
    }
  return sum / float((x1 - x0) * (y1 - y0));
}

float luminance(Vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

double difference(const Image& a, const Image& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1e9;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return sum / double(a.rgba.size() / 4 * 3);
}

class Screenshot : public test::WindowTest {
 protected:
  void TearDown() override { RenderSettings::shadowQuality = ShadowQuality::Hard; }

  Options options(const fs::path& png) const {
    Options o;
    o.headless = true;
    o.scene = "RenderTest";
    o.screenshot = png;
    o.frames = 3;
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.width = kWidth;
    o.height = kHeight;
    return o;
  }

  static Image read(const fs::path& png) {
    std::string error;
    std::optional<Image> image = loadImage(png, &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : Image{};
  }

  // The RenderTest scene drawn by the window loop with the global shadow
  // quality and the camera's post-processing effect as asked.
  Image shoot(const std::string& name, bool shadows, bool post, bool antialias = true) {
    Engine engine(test::GameWorld::def());
    EXPECT_TRUE(engine.scenes().loadNow("RenderTest"));
    Object* camera = engine.scene()->findWithTag("MainCamera");
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    camera->getComponent<PostProcessingEffect>()->setEnabled(post);
    camera->getComponent<PostProcessingEffect>()->antialias = antialias;
    RenderSettings::shadowQuality = shadows ? ShadowQuality::Hard : ShadowQuality::None;
    const fs::path png = fs::path("screenshots") / (name + ".png");
    EXPECT_EQ(runWindow(options(png), engine), 0);
    for (const LogLine& line : engine.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    return read(png);
  }
};

TEST_F(Screenshot, TheRenderTestSceneShowsSkyAboveAndGroundBelow) {
  const fs::path png = fs::path("screenshots") / "RenderTest.png";
  fs::remove(png);
  ASSERT_EQ(run(options(png), "vaultline"), 0);
  Image p = read(png);
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);

  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4)
    colors.insert(std::uint32_t(p.rgba[i]) << 16 | std::uint32_t(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  EXPECT_GT(colors.size(), 1000u) << "not a blank picture";

  Vec3 sky = mean(p, 0, 0, kWidth, kHeight / 10);
  EXPECT_GT(sky.z, sky.x + 20.f) << "sky blue at the top";
  EXPECT_GT(luminance(sky), 120.f);
  Vec3 ground = mean(p, 0, kHeight - kHeight / 10, kWidth, kHeight);
  EXPECT_GE(ground.y, ground.z) << "the greenish-grey ground at the bottom, not sky";
  EXPECT_LT(luminance(ground), luminance(sky));

  // The lava box glows: its face is the reddest, brightest thing in the lower right.
  Vec3 lava = mean(p, kWidth * 70 / 100, kHeight * 64 / 100, kWidth * 90 / 100, kHeight * 72 / 100);
  EXPECT_GT(lava.x, lava.z + 80.f);
}

TEST_F(Screenshot, TheTestLevelShowsSkyGroundAndNoOnScreenControlsOnADesktop) {
  const fs::path png = fs::path("screenshots") / "lvl001test1.png";
  fs::remove(png);
  Options o = options(png);
  o.scene = "lvl001test1";
  o.frames = 5;
  ASSERT_EQ(run(o, "vaultline"), 0);
  Image p = read(png);
  ASSERT_EQ(p.width, kWidth);
  Vec3 sky = mean(p, kWidth / 4, 0, kWidth * 3 / 4, kHeight / 10);
  EXPECT_GT(sky.z, sky.x + 20.f) << "sky blue at the top";
  Vec3 ground = mean(p, 0, kHeight - kHeight / 12, kWidth / 4, kHeight);
  EXPECT_LT(luminance(ground), luminance(sky)) << "ground at the bottom";
  // Where a phone has its joystick handle and pause button, a desktop shows the level.
  Vec3 handle = mean(p, kWidth * 13 / 100, kHeight * 72 / 100, kWidth * 15 / 100, kHeight * 78 / 100);
  EXPECT_LT(luminance(handle), luminance(ground) + 40.f) << "no joystick";
  // The top corners are sky alike (the vignette darkens both the same); a
  // pause button would set the right one apart.
  Vec3 corner = mean(p, kWidth * 91 / 100, kHeight * 4 / 100, kWidth * 97 / 100, kHeight * 15 / 100);
  Vec3 mirror = mean(p, kWidth * 3 / 100, kHeight * 4 / 100, kWidth * 9 / 100, kHeight * 15 / 100);
  EXPECT_LT(std::abs(luminance(corner) - luminance(mirror)), 20.f) << "no pause button";
}

TEST_F(Screenshot, OnATouchScreenTheControlsSitInTheCornersOfPhonesHeldEitherWay) {
  // Each screen drawn as a phone (--touch) and as a desktop: the joystick,
  // the Jump button and the pause button change the picture where the layout
  // puts them, scaled by the shorter side; the sky above stays as it is.
  struct Spot {
    const char* what;
    float x, y;  // canvas units from the left or right edge and from the bottom or top
    bool right, top;
  };
  const Spot spots[] = {{"joystick", 270, 270, false, false},
                        {"Jump button", 190, 240, true, false},
                        {"pause button", 110, 110, true, true}};
  for (auto [w, h] : {std::pair{720, 1280}, {1080, 2400}, {1280, 576}, {2400, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Image shots[2];
    for (bool touch : {true, false}) {
      const fs::path png = fs::path("screenshots") / ("lvl001test1_" + size + (touch ? "_touch" : "_desktop") + ".png");
      Options o = options(png);
      o.scene = "lvl001test1";
      o.frames = 3;
      o.width = w;
      o.height = h;
      o.touch = touch;
      ASSERT_EQ(run(o, "vaultline"), 0);
      shots[touch] = read(png);
      ASSERT_EQ(shots[touch].width, w);
      ASSERT_EQ(shots[touch].height, h);
    }
    const float s = float(std::min(w, h)) / 1080.f;
    const int r = std::max(2, int(20 * s));
    for (const Spot& spot : spots) {
      const int x = spot.right ? w - int(spot.x * s) : int(spot.x * s);
      const int y = spot.top ? int(spot.y * s) : h - int(spot.y * s);
      const float change = std::abs(luminance(mean(shots[1], x - r, y - r, x + r, y + r)) -
                                    luminance(mean(shots[0], x - r, y - r, x + r, y + r)));
      EXPECT_GT(change, 15.f) << spot.what << " drawn at " << x << ", " << y;
    }
    const float skyChange = std::abs(luminance(mean(shots[1], w / 3, 0, w * 2 / 3, h / 40)) -
                                     luminance(mean(shots[0], w / 3, 0, w * 2 / 3, h / 40)));
    EXPECT_LT(skyChange, 2.f);
  }
}

TEST_F(Screenshot, ShadowsAndPostProcessingChangeThePicture) {
  // Edge smoothing blends across shadow borders too; it is left out here so
  // that the two pictures differ by the shadows alone.
  Image base = shoot("RenderTest_shadows_post", true, true, false);
  Image noShadows = shoot("RenderTest_no_shadows", false, true, false);
  Image noPost = shoot("RenderTest_no_post", true, false);
  ASSERT_EQ(base.width, kWidth);

  // Shadows only ever darken: the ground under and behind the boxes and the ball.
  int darker = 0, lighter = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float d = luminance(mean(noShadows, x, y, x + 1, y + 1)) - luminance(mean(base, x, y, x + 1, y + 1));
      darker += d > 12.f;
      lighter += d < -12.f;
    }
  EXPECT_GT(darker, kWidth * kHeight / 400) << "a quarter of a percent of the picture at least is in shadow";
  EXPECT_EQ(lighter, 0);
  EXPECT_GT(difference(base, noPost), 3.0);
  // The post chain's vignette darkens the corners against the middle.
  auto cornerToMiddle = [](const Image& p) {
    return luminance(mean(p, 0, kHeight - 16, 16, kHeight)) /
           luminance(mean(p, kWidth / 2 - 8, kHeight - 16, kWidth / 2 + 8, kHeight));
  };
  EXPECT_LT(cornerToMiddle(base), cornerToMiddle(noPost) - 0.05f);
}

// Stands in for the game's pause controller: the window loop finds it by
// its operation's name.
class PauseProbe : public Component {
 public:
  int presses = 0;
  void onPauseButtonClick() { ++presses; }
  static void reflect(TypeBuilder<PauseProbe>& t) { t.op("onPauseButtonClick", &PauseProbe::onPauseButtonClick); }
};

// SDL events queued before the loop's window opens reach its first frame.
class WindowEvents : public Screenshot {
 protected:
  void SetUp() override {
    Screenshot::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    Screenshot::TearDown();
  }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
  }
};

TEST_F(WindowEvents, EscapeAndTheGamepadsStartPressThePauseAndClosingQuits) {
  static const bool registered = (TypeRegistry::instance().add<PauseProbe>("PauseProbe"), true);
  (void)registered;
  Engine engine(test::GameWorld::def());
  Scene& scene = engine.scenes().replaceWithEmpty("Pause");
  scene.createObject("Camera")->addComponent<Camera>();
  auto* probe = scene.createObject("PauseMenu")->addComponent<PauseProbe>();
  Options o = options({});
  o.frames = 2;

  push(key(SDL_SCANCODE_ESCAPE, true));
  push(key(SDL_SCANCODE_ESCAPE, false));
  ASSERT_EQ(runWindow(o, engine), 0);
  EXPECT_EQ(probe->presses, 1);

  SDL_Event start{};
  start.type = SDL_CONTROLLERBUTTONDOWN;
  start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  start.cbutton.state = SDL_PRESSED;
  push(start);
  ASSERT_EQ(runWindow(o, engine), 0);
  EXPECT_EQ(probe->presses, 2);
  EXPECT_EQ(engine.time().frameCount(), 4u);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  o.frames = 1000;
  ASSERT_EQ(runWindow(o, engine), 0);
  EXPECT_EQ(engine.time().frameCount(), 4u) << "closing the window ends the run before its next frame";
}

// F11 in a run the player plays is a display choice, as on the settings'
// page: from the choice in force, stored, taken up by the window. A run that
// leaves the choice aside (a screenshot) switches the window alone.
TEST_F(WindowEvents, F11SwitchesTheDisplayChoiceAndStoresIt) {
  Engine engine(test::GameWorld::def());
  engine.scenes().replaceWithEmpty("Display").createObject("Camera")->addComponent<Camera>();
  Options o = options({});
  o.headless = false;
  o.frames = 2;
  // The stored window mode (1 windowed, 2 fullscreen, 3 borderless, 0 never chosen) and after F11.
  for (const auto& [stored, after] : {std::pair{1, 3}, {2, 1}, {3, 1}, {0, 3}}) {
    engine.prefs().setInt("displayWindowMode", stored);
    push(key(SDL_SCANCODE_F11, true));
    push(key(SDL_SCANCODE_F11, false));
    ASSERT_EQ(runWindow(o, engine), 0);
    EXPECT_EQ(engine.prefs().getInt("displayWindowMode"), after) << stored;
    EXPECT_EQ(RenderSettings::display.mode, WindowMode(after - 1)) << stored;
  }
  engine.prefs().setInt("displayWindowMode", 1);
  push(key(SDL_SCANCODE_F11, true));
  ASSERT_EQ(runWindow(options(fs::path("screenshots") / "f11.png"), engine), 0);
  EXPECT_EQ(engine.prefs().getInt("displayWindowMode"), 1);
  RenderSettings::display = {};
}

// A window run of one frame with these variables of the environment set (a
// null value: unset) for it alone; what it wrote on stderr.
std::string windowRunWith(const std::vector<std::pair<const char*, const char*>>& environment, int& code) {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const auto& [name, value] : environment) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  const test::TempFolder data("vl-nodisplay");
  Options o;
  o.scene = "RenderTest";
  o.frames = 1;
  o.assets = VL_TEST_ASSETS;
  o.dataDir = data.path();
  ::testing::internal::CaptureStderr();
  code = run(o, "vaultline");
  const std::string err = ::testing::internal::GetCapturedStderr();
  for (const auto& [name, value] : saved)
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  return err;
}

TEST(WindowRun, WithNoDisplayAndNoDriverAskedForItDoesNotRunUnseen) {
  // SDL would take its offscreen driver by itself: the game says so instead.
  int code = 0;
  const std::string err =
      windowRunWith({{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}, code);

  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("vaultline: cannot open the game window: cannot open a display"), std::string::npos) << err;
  EXPECT_NE(err.find("run with --headless"), std::string::npos) << err;
}

TEST(WindowRun, WithoutADisplayItSaysHowToRunAnyway) {
  int code = 0;
  const std::string err = windowRunWith({{"SDL_VIDEODRIVER", "no-such-driver"}}, code);

  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("vaultline: cannot open the game window: cannot open a display"), std::string::npos) << err;
  EXPECT_NE(err.find("(SDL_VIDEODRIVER=no-such-driver)"), std::string::npos) << err;
  EXPECT_NE(err.find("run with --headless"), std::string::npos) << err;
}

}  // namespace
}  // namespace vl
