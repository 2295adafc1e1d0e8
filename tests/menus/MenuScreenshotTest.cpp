// The menus drawn as a phone held upright (720 × 1280) and a desktop window
// (1920 × 1080) show them: the consent panel, the main buttons under the 3D
// logo over a moving background, and a level window. Every control is on
// the screen, apart from the others, finger-sized on the phone and labelled
// in text big enough to read; the pictures are kept under the build folder.
// Without a GL context these tests skip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "GameWorld.hpp"
#include "RenderTestSupport.hpp"
#include "Runner.hpp"
#include "WindowRunner.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/LocalizedText.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

struct Size {
  int w, h;
  const char* name;
};
constexpr Size kPhone{720, 1280, "phone"};
constexpr Size kDesktop{1920, 1080, "desktop"};

// A finger is about 7 mm wide; on a 720 × 1280 phone (about 320 pixels an
// inch) that is 88 pixels.
constexpr float kFingerPixels = 88.f;
// Text under 22 pixels a line is hard to read on a phone at arm's length.
constexpr float kSmallestTextPixels = 22.f;

bool lightPixel(const Image& p, int x, int y) {
  const std::uint8_t* c = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
  return c[0] > 200 && c[1] > 200 && c[2] > 200;
}

bool neonPixel(const Image& p, int x, int y) {
  const std::uint8_t* c = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
  return c[2] > 200 && c[1] > 200 && c[0] < 215 && c[2] > c[0] + 25;
}

double difference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        const std::size_t i = (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 4 + std::size_t(ch);
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
      }
  return sum / double((x1 - x0) * (y1 - y0) * 3);
}

struct Shot {
  Image picture;
  /// The shown controls a press at their middle reaches, and where they are.
  std::vector<std::pair<std::string, ScreenRect>> buttons;
  /// The shown controls something is drawn over (a lock), and where they are.
  std::vector<std::pair<std::string, ScreenRect>> covered;
};

class MenuScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string reason;
    {
      auto probe = Window::create({.width = 64, .height = 64, .vsync = false, .hidden = true}, &reason);
      if (!probe) GTEST_SKIP() << "no GL context to draw with: " << reason;
    }
    dir = fs::temp_directory_path() / ("vl_menu_shots_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories("screenshots");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The scene drawn by the game's window loop after `frames` frames, with
  // what its shown buttons covered.
  Shot shoot(const std::string& scene, Size size, int frames, const std::string& what,
             const std::function<void(PrefStore&)>& stored = {}) {
    Engine engine(GameWorld::def());
    if (stored) stored(engine.prefs());
    EXPECT_TRUE(engine.scenes().loadNow(scene));
    const fs::path png = fs::path("screenshots") / (what + "_" + size.name + ".png");
    Options o;
    o.headless = true;
    o.scene = scene;
    o.screenshot = png;
    o.frames = std::uint64_t(frames);
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dir / "data";
    o.width = size.w;
    o.height = size.h;
    EXPECT_EQ(runWindow(o, engine), 0);
    for (const LogLine& line : engine.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    Shot shot;
    std::string error;
    std::optional<Image> image = loadImage(png, &error);
    EXPECT_TRUE(image) << error;
    if (image) shot.picture = *image;
    const float scale = float(std::min(size.w, size.h)) / 1080.f;
    UiSystem& ui = engine.scene()->system<UiSystem>();
    for (Object* o : engine.scene()->allObjects()) {
      if (!o->activeInHierarchy()) continue;
      if (auto* c = o->getComponent<Canvas>()) {
        EXPECT_EQ(c->matchMode(), CanvasMatchMode::ShorterSide) << o->path() << ": one layout for both ways up";
      }
      if (auto* t = o->getComponent<UiText>()) {
        EXPECT_GE(t->fontSize * scale, kSmallestTextPixels) << o->path() << " is too small to read";
      }
      if (auto* b = o->getComponent<Button>()) {
        const ScreenRect r = o->getComponent<UiRect>()->screenRect();
        const bool reached = ui.hitTest((r.min + r.max) * 0.5f).control == b;
        (reached ? shot.buttons : shot.covered).emplace_back(o->path(), r);
      }
    }
    return shot;
  }

  // Every shown control lies on the screen, apart from the others, at least
  // `smallest` pixels each way, with a light label drawn inside it.
  static void checkControls(const Shot& s, Size size, float smallest) {
    ASSERT_EQ(s.picture.width, size.w);
    ASSERT_EQ(s.picture.height, size.h);
    ASSERT_FALSE(s.buttons.empty());
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
      const auto& [path, r] = s.buttons[i];
      SCOPED_TRACE(path);
      EXPECT_GE(r.min.x, 0.f);
      EXPECT_GE(r.min.y, 0.f);
      EXPECT_LE(r.max.x, float(size.w));
      EXPECT_LE(r.max.y, float(size.h));
      EXPECT_GE(r.max.x - r.min.x, smallest);
      EXPECT_GE(r.max.y - r.min.y, smallest);
      for (std::size_t j = i + 1; j < s.buttons.size(); ++j) {
        const ScreenRect& o = s.buttons[j].second;
        const bool apart = r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y;
        EXPECT_TRUE(apart) << "overlaps " << s.buttons[j].first;
      }
      int light = 0;
      const int x0 = std::max(0, int(r.min.x)), x1 = std::min(size.w, int(r.max.x));
      const int y0 = std::max(0, int(r.min.y)), y1 = std::min(size.h, int(r.max.y));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) light += lightPixel(s.picture, x, y);
      EXPECT_GT(light, (x1 - x0) * (y1 - y0) / 200) << "a label is drawn in it";
    }
  }

  fs::path dir;
};

TEST_F(MenuScreenshot, TheConsentPanelOnAPhoneAndADesktop) {
  for (Size size : {kPhone, kDesktop}) {
    SCOPED_TRACE(size.name);
    Shot s = shoot("Launch", size, 3, "menu_consent");
    checkControls(s, size, size.w < size.h ? kFingerPixels : 60.f);
    EXPECT_EQ(s.buttons.size(), 3u) << "personalised, non-personalised, the privacy policy";
    EXPECT_TRUE(s.covered.empty());
  }
}

TEST_F(MenuScreenshot, TheMainButtonsUnderTheLogoOverAMovingBackground) {
  for (Size size : {kPhone, kDesktop}) {
    SCOPED_TRACE(size.name);
    Shot early = shoot("MainMenu", size, 2, "menu_main_early");
    Shot s = shoot("MainMenu", size, 30, "menu_main");
    checkControls(s, size, size.w < size.h ? kFingerPixels : 60.f);
    EXPECT_EQ(s.buttons.size(), 8u);
    EXPECT_TRUE(s.covered.empty());

    // The logo's neon letters stand above every control.
    float top = float(size.h);
    for (const auto& b : s.buttons) top = std::min(top, b.second.min.y);
    int neonAbove = 0, neonBelow = 0;
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x)
        if (neonPixel(s.picture, x, y)) ++(float(y) < top ? neonAbove : neonBelow);
    EXPECT_GT(neonAbove, size.w * size.h / 400) << "the 3D logo is there";
    EXPECT_LT(neonBelow, neonAbove / 20);

    // Beside the controls the background scrolls and the logo sways.
    EXPECT_GT(difference(early.picture, s.picture, 0, 0, size.w, int(top)), 0.5);
  }
}

TEST_F(MenuScreenshot, TheNormalLevelWindowWithItsLocks) {
  for (Size size : {kPhone, kDesktop}) {
    SCOPED_TRACE(size.name);
    Shot s = shoot("MainMenu", size, 3, "menu_levels", [](PrefStore& prefs) {
      prefs.setString(prefkey::RequestLevelWindow, prefkey::groupWorldApocalypse);
    });
    checkControls(s, size, size.w < size.h ? kFingerPixels : 60.f);
    EXPECT_EQ(s.buttons.size(), 7u) << "three modes, the first level, back, open all, reset";
    EXPECT_EQ(s.covered.size(), 8u) << "the eight locked levels";
    for (const auto& [path, r] : s.covered) EXPECT_NE(path.find("/Levels/"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace vl::test
