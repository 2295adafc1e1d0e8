/*
 * Checks how canvas scaling, anchors, pivots and nested scales turn into window rectangles. The
 * tests build elements in a UiWorld of a chosen screen size, run a frame so that the layout is
 * computed, and then read each UiRect. Offsets in the layout count upwards from the anchor, while
 * the resulting rectangles have y growing downwards, so the expected values subtract from the
 * screen height. The scale modes are checked by calling scaleFor directly, without a frame.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"

namespace vl::test {
namespace {

// Compares the four edges separately, so a failure shows which one moved. The tolerance of a
// thousandth of a pixel absorbs float rounding.
void expectRect(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << what;
  EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << what;
  EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << what;
}

TEST(UiLayout, AnchoredElementsFitDesktopAndPhoneScreens) {
  struct Screen {
    const char* name;
    Vec2 size;
    // Expected window rectangles of: corner button, top bar, centred panel,
    // its scaled inset, and a small box in the inset's corner.
    ScreenRect corner, bar, panel, inset, box;
  };
  // The scale is 720 / 1080, and 1280 / 1920 gives the same. The desktop rectangles are written in
  // reference units times t; the phone is 1080 high, so its scale is 1 and its numbers are plain
  // pixels.
  const float t = 2.f / 3.f;  // 1280 × 720 against a 1080 high reference
  const Screen screens[] = {
      {"desktop 16:9",
       {1280, 720},
       {{1680 * t, 720 - 140 * t}, {1880 * t, 720 - 40 * t}},
       {{50 * t, 0}, {1870 * t, 120 * t}},
       {{560 * t, 720 - 840 * t}, {1360 * t, 720 - 240 * t}},
       {{770 * t, 720 - 680 * t}, {1150 * t, 720 - 400 * t}},
       {{775 * t, 720 - 430 * t}, {825 * t, 720 - 405 * t}}},
      {"phone 19.5:9",
       {2340, 1080},
       {{2100, 940}, {2300, 1040}},
       {{50, 0}, {2290, 120}},
       {{770, 240}, {1570, 840}},
       {{980, 400}, {1360, 680}},
       {{985, 650}, {1035, 675}}},
  };
  for (const Screen& s : screens) {
    UiWorld w(s.size);
    Object* canvas = w.canvas();
    // On the phone the right edge is 2340 - 40 = 2300 and the bottom edge 1080 - 40 = 1040. The
    // pivot is the box's own bottom-right corner, so 200 × 100 extends left and up to (2100, 940).
    Object* corner = w.element(canvas, "Corner", fixed({1, 0}, {1, 0}, {-40, 40}, {200, 100}));
    // Between split anchors sizeDelta is added to the stretched width: 2340 - 100 = 2240, centred,
    // gives x 50 to 2290. The anchors meet in y, so there 120 is the height itself.
    Object* bar = w.element(canvas, "Bar",
                            {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {-100, 120}});
    Object* panel = w.element(canvas, "Panel", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600}));
    Object* inset = w.element(panel, "Inset", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}});
    // The inset is 800 - 40 by 600 - 40, and half of that is 380 × 280 around the panel's centre
    // (1170, 540), which gives x 980 to 1360 on the phone.
    inset->setLocalScale({0.5f, 0.5f, 1});
    // The parent's scale applies to offset and size alike: 10 becomes 5 and 100 × 50 becomes 50 ×
    // 25, so x runs from 985 to 1035.
    Object* box = w.element(inset, "Box", fixed({0, 0}, {0, 0}, {10, 10}, {100, 50}));
    w.frame();
    expectRect(corner->getComponent<UiRect>()->screenRect(), s.corner, std::string(s.name) + " corner");
    expectRect(bar->getComponent<UiRect>()->screenRect(), s.bar, std::string(s.name) + " bar");
    expectRect(panel->getComponent<UiRect>()->screenRect(), s.panel, std::string(s.name) + " panel");
    expectRect(inset->getComponent<UiRect>()->screenRect(), s.inset, std::string(s.name) + " inset");
    expectRect(box->getComponent<UiRect>()->screenRect(), s.box, std::string(s.name) + " box");
  }
}

// Runs one screen size through the modes. Expand takes the smaller of the two ratios and Shrink
// the larger, and halfway between them is their geometric mean, about 1.104.
TEST(UiLayout, CanvasScaleModes) {
  struct Case {
    const char* what;
    CanvasScaleMode mode;
    CanvasMatchMode match;
    float matchWidthOrHeight;
    float expected;
  };
  // A 2340 × 1080 phone against the 1920 × 1080 reference: the width ratio is
  // 1.21875, the height ratio 1.
  const Case cases[] = {
      {"match width", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::MatchWidthOrHeight, 0.f, 1.21875f},
      {"match height", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::MatchWidthOrHeight, 1.f, 1.f},
      {"halfway, on a log scale", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::MatchWidthOrHeight, 0.5f,
       std::sqrt(1.21875f)},
      {"expand", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::Expand, 0.f, 1.f},
      {"shrink", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::Shrink, 0.f, 1.21875f},
      {"shorter side", CanvasScaleMode::ScaleWithScreenSize, CanvasMatchMode::ShorterSide, 0.f, 1.f},
      {"constant pixel size: 3 device pixels at a ratio of 2", CanvasScaleMode::ConstantPixelSize,
       CanvasMatchMode::MatchWidthOrHeight, 0.f, 1.5f},
  };
  for (const Case& c : cases) {
    UiWorld w;
    auto* canvas = w.canvas()->getComponent<Canvas>();
    canvas->setScaleMode(c.mode);
    canvas->setMatchMode(c.match);
    canvas->matchWidthOrHeight = c.matchWidthOrHeight;
    // Set in each case, as is the pixel ratio of 2 below, to show that the screen-size modes
    // ignore both. Constant pixel size alone uses them: 3 / 2 = 1.5.
    canvas->scaleFactor = 3.f;
    EXPECT_NEAR(canvas->scaleFor({2340, 1080}, 2.f), c.expected, 1e-5f) << c.what;
  }
}

TEST(UiLayout, TheShorterSideKeepsALayoutsSizeOnAPortraitScreen) {
  // The in-play controls of a phone held upright: a 380-unit joystick must
  // leave room for the look pad beside it.
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The scale is the shorter side over 1080, whichever way the screen is held: 720 / 1080 for the
  // first and 576 / 1080 for the third.
  const Case cases[] = {{{720, 1280}, 2.f / 3}, {{1080, 2400}, 1.f}, {{1280, 576}, 0.5333333f}, {{2400, 1080}, 1.f}};
  for (const Case& c : cases) {
    UiWorld w(c.screen);
    Object* root = w.canvas();
    root->getComponent<Canvas>()->setMatchMode(CanvasMatchMode::ShorterSide);
    Object* stick = w.element(root, "Joystick", fixed({0, 0}, {0, 0}, {80, 80}, {380, 380}));
    w.frame();
    EXPECT_NEAR(root->getComponent<Canvas>()->scaleFor(c.screen, 1.f), c.scale, 1e-5f);
    const ScreenRect& r = stick->getComponent<UiRect>()->screenRect();
    const float shorter = std::min(c.screen.x, c.screen.y);
    // At 720 × 1280 the stick is 380 × 2/3 = 253.3 pixels wide, and 253.3 / 720 equals 380 / 1080.
    EXPECT_NEAR((r.max.x - r.min.x) / shorter, 380.f / 1080, 1e-4f) << "the same share of the shorter side";
    // The 80-unit margin scales too: on that screen the lower edge is at 1280 - 53.3 = 1226.7.
    EXPECT_NEAR(r.max.y, c.screen.y - 80 * c.scale, 1e-3f) << "in the bottom-left corner";
  }
}

}  // namespace
}  // namespace vl::test
