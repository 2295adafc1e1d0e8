// The menus drawn as a phone held upright (720 × 1280) and a desktop window
// (1920 × 1080) show them: the consent panel, the main buttons under the 3D
// logo over a moving background, and a level window. Every control is on
// the screen, apart from the others, finger-sized on the phone and labelled
// in text big enough to read; the pictures are kept under the build folder.
// Without a GL context these tests skip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"
#include "replays/RunSession.hpp"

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
  /// The shown sliders and toggles, and where they are.
  std::vector<std::pair<std::string, ScreenRect>> sliders, toggles;
  /// The shown texts outside the controls, and where they are.
  std::vector<std::pair<std::string, ScreenRect>> texts;
};

class MenuScreenshot : public WindowTest {
 protected:
  // The scene drawn by the game's window loop after `frames` frames, with
  // what its shown buttons covered.
  // `runs`: the level's run is played as the game does (records and marks),
  // in frames of 0.02 s as the levels' finish scripts are written.
  Shot shoot(const std::string& scene, Size size, int frames, const std::string& what,
             const std::function<void(PrefStore&)>& stored = {}, const std::string& script = {}, bool runs = false) {
    Engine engine(GameWorld::def());
    if (stored) stored(engine.prefs());
    std::optional<RunSession> session;
    if (runs)
      session.emplace(
          engine, RunSessionDef{
                      .folder = dir / "runs", .gameVersion = "test", .committed = fs::path(VL_TEST_ASSETS) / "input"});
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
    if (runs) o.dt = 0.02;
    if (!script.empty()) {
      o.input = dir / (what + ".input");
      std::ofstream(o.input) << script;
    }
    EXPECT_EQ(runWindow(o, engine, session ? &*session : nullptr), 0);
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
        const bool onControl = o->parent() && o->parent()->getComponent<Button>();
        if (auto* r = o->getComponent<UiRect>(); r && !t->text.empty() && !onControl)
          shot.texts.emplace_back(o->path(), r->screenRect());
      }
      // Sliders and toggles a press at their middle reaches (not those a page covers).
      auto reachable = [&](const Component* c) {
        const ScreenRect r = o->getComponent<UiRect>()->screenRect();
        return ui.hitTest((r.min + r.max) * 0.5f).control == c;
      };
      if (auto* sl = o->getComponent<Slider>(); sl && reachable(sl))
        shot.sliders.emplace_back(o->path(), o->getComponent<UiRect>()->screenRect());
      if (auto* t = o->getComponent<Toggle>(); t && reachable(t))
        shot.toggles.emplace_back(o->path(), o->getComponent<UiRect>()->screenRect());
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

// The settings panels of the main menu (the pause menu's, placed there) and
// the privacy panel, each opened as the settings menu opens it.
TEST_F(MenuScreenshot, TheSettingsPanelsOnAPhoneAndADesktop) {
  const std::string kSettings = "call /canvas_mainButtons/Settings Button.Click at 1\n";
  struct Panel {
    const char* name;
    std::string open;  // the script's calls that show it
    std::size_t buttons, sliders, toggles;
  } panels[] = {
      {"graphics", kSettings + "call /SettingsMenuCanvas/Graphics Button.Click at 2\n", 3, 0, 10},
      {"display",
       kSettings + "call /SettingsMenuCanvas/Graphics Button.Click at 2\n"
                   "call /GraphicsSettings/SettingsGraphycsCanvas/DisplayButton Button.Click at 3\n",
       2, 0, 8},
      {"sounds", kSettings + "call /SettingsMenuCanvas/Sounds Button.Click at 2\n", 2, 4, 0},
      {"controls", kSettings + "call /SettingsMenuCanvas/Controls Button.Click at 2\n", 4, 5, 3},
      {"keys",
       kSettings + "call /SettingsMenuCanvas/Controls Button.Click at 2\n"
                   "call /ControlsSettings/SettingsControlsCanvas/KeysButton Button.Click at 3\n",
       14, 0, 0},
      {"assists",
       kSettings + "call /SettingsMenuCanvas/Controls Button.Click at 2\n"
                   "call /ControlsSettings/SettingsControlsCanvas/AssistsButton Button.Click at 3\n",
       3, 0, 3},
      {"privacy", kSettings + "call /SettingsMenuCanvas/Privacy Button.Click at 2\n", 4, 0, 0},
  };
  for (Size size : {kPhone, kDesktop}) {
    for (const Panel& p : panels) {
      SCOPED_TRACE(std::string(p.name) + " " + size.name);
      Shot s = shoot("MainMenu", size, 4, std::string("settings_") + p.name, {}, p.open);
      const float finger = size.w < size.h ? kFingerPixels : 60.f;
      checkControls(s, size, finger);
      EXPECT_EQ(s.buttons.size(), p.buttons);
      EXPECT_EQ(s.sliders.size(), p.sliders);
      EXPECT_EQ(s.toggles.size(), p.toggles);
      // A slider is dragged along its length: a finger's width across, and
      // tall enough to be caught with the thumb.
      for (const auto& [path, r] : s.sliders) {
        EXPECT_GE(r.max.x - r.min.x, 4 * finger) << path;
        EXPECT_GE(r.max.y - r.min.y, finger * 0.6f) << path;
        EXPECT_LE(r.max.x, float(size.w)) << path;
        EXPECT_GE(r.min.x, 0.f) << path;
      }
      for (const auto& [path, r] : s.toggles) {
        EXPECT_GE(r.max.y - r.min.y, finger) << path;
        EXPECT_GE(r.min.x, 0.f) << path;
        EXPECT_LE(r.max.x, float(size.w)) << path;
      }
    }
  }
}

// The level-complete screen after the test level's finish, on a phone held
// upright and on two landscape screens: the results, the records line and
// what the run earned stand clear of the Menu and Restart buttons.
TEST_F(MenuScreenshot, TheLevelCompleteScreenKeepsItsLinesClearOfItsButtons) {
  std::ifstream in(fs::path(VL_TEST_ASSETS) / "input" / "lvl001test1-finish.input");
  const std::string finish((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (Size size : {kPhone, Size{1280, 720, "laptop"}, Size{2400, 1080, "wide"}}) {
    SCOPED_TRACE(size.name);
    Shot s = shoot("lvl001test1", size, 760, "level_complete", {}, finish, true);
    checkControls(s, size, size.w < size.h ? kFingerPixels : 60.f);
    ASSERT_EQ(s.buttons.size(), 2u) << "Menu and Restart";
    std::size_t runLines = 0;
    for (const auto& [path, r] : s.texts) {
      if (path.find("/RunMarks/") != std::string::npos) ++runLines;
      for (const auto& [button, b] : s.buttons) {
        const bool apart = r.max.x <= b.min.x || b.max.x <= r.min.x || r.max.y <= b.min.y || b.max.y <= r.min.y;
        EXPECT_TRUE(apart) << path << " overlaps " << button;
      }
    }
    EXPECT_EQ(runLines, 2u) << "the records and what the run earned are shown";
  }
}

// A graphics choice made on the pause menu's panel shows in the level's
// picture at once: the render scale's softer picture, the shadows, the post chain.
TEST_F(MenuScreenshot, AGraphicsChoiceShowsInTheLevelAtOnce) {
  const std::string panel = "/PauseMenu/GraphicsSettings/SettingsGraphycsCanvas/";
  auto level = [&](const std::string& what, const std::string& calls) {
    return shoot("lvl001test1", kDesktop, 4, "settings_level_" + what, {}, calls).picture;
  };
  Image full = level("full", "call " + panel + "ResUltra Toggle.SetIsOn true at 1\n");
  Image blocks = level("low", "call " + panel + "ResVeryLow Toggle.SetIsOn true at 1\n");
  Image shadows = level("shadows", "call " + panel +
                                       "ResUltra Toggle.SetIsOn true at 1\n"
                                       "call " +
                                       panel + "ShadowsOn Toggle.SetIsOn true at 1\n");
  Image plain = level("no_post", "call " + panel +
                                     "ResUltra Toggle.SetIsOn true at 1\n"
                                     "call " +
                                     panel + "PostOff Toggle.SetIsOn true at 1\n");
  ASSERT_EQ(full.width, kDesktop.w);
  // Sharp steps between neighbours: at 30 % the scene is drawn on a third of
  // the pixels each way and stretched, so its edges soften.
  auto sharpSteps = [](const Image& p) {
    int steps = 0;
    for (int y = 0; y < p.height; y += 2)
      for (int x = 0; x + 1 < p.width; ++x) {
        const std::uint8_t* a = &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
        steps +=
            std::abs(int(a[0]) - int(a[4])) + std::abs(int(a[1]) - int(a[5])) + std::abs(int(a[2]) - int(a[6])) > 60;
      }
    return steps;
  };
  EXPECT_LT(sharpSteps(blocks), sharpSteps(full) * 3 / 4) << sharpSteps(blocks) << " against " << sharpSteps(full);
  EXPECT_GT(difference(shadows, full, 0, 0, full.width, full.height), 0.3) << "the shadows are drawn";
  EXPECT_GT(difference(plain, full, 0, 0, full.width, full.height), 2.0) << "the post chain is off";
}

}  // namespace
}  // namespace vl::test
