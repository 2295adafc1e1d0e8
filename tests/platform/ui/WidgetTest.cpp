/*
 * Checks the values, calls and shapes of sliders, toggles and filled images. Controls are bound to
 * `UiProbe` components, whose shared list shows which calls were made and in what order; making a
 * `UiWorld` empties that list. Values are set directly, through a reflected field during a scene
 * build, or by pointer events that take effect when a frame runs. The image tests need no frame:
 * they read the fill amount and the fill polygon straight back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiImage.hpp"

namespace vl::test {
namespace {

TEST(UiSlider, SettingKeepsTheValueInRangeAndCallsOnlyOnChange) {
  UiWorld w;
  Object* probe = w.scene.createObject("Sound");
  probe->addComponent<UiProbe>();
  auto* slider = w.element(w.canvas(), "Slider", {})->addComponent<Slider>();
  slider->setRange(0, 10);
  // Bound after the range is set, so the counts below cover only the steps.
  slider->onValueChanged = {call(probe, "Volume")};

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The steps run on one slider, so each starts from the value the one before it left, and `calls`
  // is a running total.
  struct Step {
    const char* what;
    bool whole, notify;
    float set, value;
    std::size_t calls;  // calls made so far
  };
  const Step steps[] = {
      {"inside the range", false, true, 5, 5, 1},
      {"the same value again", false, true, 5, 5, 1},
      {"above the range", false, true, 12, 10, 2},
      {"above again: still the maximum", false, true, 11, 10, 2},
      {"below the range", false, true, -3, 0, 3},
      {"without the calls", false, false, 4, 4, 3},
      {"not a number is ignored", false, true, nan, 4, 3},
      {"whole numbers round", true, true, 2.6f, 3, 4},
      {"rounding to the same whole number", true, true, 3.4f, 3, 4},
  };
  // For example, 12 is clamped to 10 and makes the second call; 11 is clamped to 10 as well, which
  // is no change, so the total stays at 2. Later 2.6 rounds to 3 and calls, while 3.4 rounds to
  // the 3 already held and doesn't.
  for (const Step& s : steps) {
    slider->wholeNumbers = s.whole;
    s.notify ? slider->setValue(s.set) : slider->setValueWithoutNotify(s.set);
    EXPECT_EQ(slider->value(), s.value) << s.what;
    EXPECT_EQ(UiProbe::calls.size(), s.calls) << s.what;
  }
  EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Sound.Volume:5.000000", "Sound.Volume:10.000000",
                                                      "Sound.Volume:0.000000", "Sound.Volume:3.000000"}));
}

TEST(UiSlider, SceneValueOutsideTheRangeIsKeptInsideWithoutCalls) {
  UiWorld w;
  Object* probe = w.scene.createObject("Sound");
  probe->addComponent<UiProbe>();
  // Between `beginBuild` and `endBuild` the value can be set before the component has started, as
  // when a scene is loaded.
  w.scene.beginBuild();
  Object* canvas = w.canvas();
  Object* o = w.element(canvas, "Slider", {});
  auto* slider = o->addComponent<Slider>();
  // Writes through the reflected field rather than `setValue`, so the value has to be brought into
  // range by the end of the build.
  slider->type().field("value")->set(*slider, Value(7.f));
  slider->onValueChanged = {call(probe, "Volume")};
  w.scene.endBuild({canvas});
  // The range is left at its default, whose maximum is 1, so 7 ends up as 1.
  EXPECT_EQ(slider->value(), 1.f);
  EXPECT_TRUE(UiProbe::calls.empty());
}

TEST(UiSlider, DraggingSetsTheValueAlongTheTrack) {
  UiWorld w;
  Object* probe = w.scene.createObject("Sound");
  probe->addComponent<UiProbe>();
  // 400 wide, from x 760 to 1160 on a 1920 × 1080 screen.
  auto* slider =
      w.element(w.canvas(), "Slider", fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}))->addComponent<Slider>();
  slider->onValueChanged = {call(probe, "Volume")};
  w.frame();
  // 100 past the left end of a track 400 wide: 100 / 400 = 0.25.
  w.frame([](Input& in) { in.pointerDown(1, {860, 540}); });
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  w.frame([](Input& in) { in.pointerMove(1, {2000, 900}); });  // past the end, off the track: still dragged
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  w.frame([](Input& in) { in.pointerUp(1, {2000, 900}); });
  // A new pointer at x 700, left of the track's start at 760. The earlier drag ended with the
  // release, so the value stays.
  w.frame([](Input& in) { in.pointerDown(2, {700, 540}); });  // beside the track: not taken
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"Sound.Volume:0.250000", "Sound.Volume:1.000000"}));
}

TEST(UiToggle, AGroupKeepsOneOnAndCallsTheOnesItTurnsOff) {
  UiWorld w;
  Object* canvas = w.canvas();
  auto* group = canvas->addComponent<ToggleGroup>();
  Toggle* toggles[3];
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    // Offsets of -300, 0 and 300 from the screen's middle put the centres at x 660, 960 and 1260,
    // the points tapped below.
    Object* o = w.element(canvas, names[i], fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {-300.f + 300.f * i, 0}, {100, 100}));
    o->addComponent<UiProbe>();
    toggles[i] = o->addComponent<Toggle>();
    toggles[i]->group = group;
    toggles[i]->onValueChanged = {call(o, "Flag")};
  }
  auto [a, b, c] = toggles;
  // Set silently, so the first recorded calls come from switching to B.
  a->setIsOnWithoutNotify(true);
  c->object().setActive(false);  // a hidden toggle still belongs to the group

  b->setIsOn(true);
  // The toggle being turned off reports first, then the one turned on.
  EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"A.Flag:off", "B.Flag:on"}));
  UiProbe::calls.clear();

  // Holds only while `allowSwitchOff` is false; the end of the test sets it and the same kind of
  // request then succeeds.
  b->setIsOn(false);  // the last one on stays on
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(UiProbe::calls.empty());

  // C is still hidden here, yet turning it on switches B off.
  c->setIsOn(true);
  EXPECT_FALSE(b->isOn());
  EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"B.Flag:off", "C.Flag:on"}));
  UiProbe::calls.clear();

  // Pressing the toggle that is on does nothing; pressing another switches.
  c->object().setActive(true);
  // Runs a frame with C shown again before it is tapped.
  w.frame();
  w.tap({1260, 540});
  EXPECT_TRUE(c->isOn());
  w.tap({660, 540});
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(c->isOn());
  EXPECT_EQ(UiProbe::calls, (std::vector<std::string>{"C.Flag:off", "A.Flag:on"}));

  group->allowSwitchOff = true;
  // A is the one on, so this press leaves the whole group off.
  w.tap({660, 540});
  EXPECT_FALSE(a->isOn() || b->isOn() || c->isOn());
}

TEST(UiToggle, GraphicFollowsTheState) {
  UiWorld w;
  Object* o = w.element(w.canvas(), "Toggle", {});
  Object* check = w.scene.createObject("Check", o);
  auto* toggle = o->addComponent<Toggle>();
  // The graphic is a plain object that the toggle activates and deactivates; it needs no component
  // of its own.
  toggle->graphic = check;
  toggle->setIsOn(true);
  EXPECT_TRUE(check->activeSelf());
  toggle->setIsOn(false);
  EXPECT_FALSE(check->activeSelf());
}

// Area of a simple polygon by the shoelace formula: half the absolute sum of the cross products of
// neighbouring corners. For the unit square the products are 0, 1, 1 and 0, which gives 1. The
// absolute value makes the winding irrelevant, and an empty polygon gives 0.
float area(const std::vector<Vec2>& poly) {
  float a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    // The modulo joins the last corner back to the first to close the outline.
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
  UiWorld w;
  auto* image = w.element(w.canvas(), "Bar", {})->addComponent<UiImage>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.5f, 1.f}, {-0.2f, 0.f}, {nan, 0.f}, {1.f, 1.f}};
  // Not a number becomes 0 here, unlike the slider, which keeps its old value.
  for (auto [set, want] : cases) {
    image->setFillAmount(set);
    EXPECT_EQ(image->fillAmount(), want) << set;
  }
}

TEST(UiImage, FillShapeCoversTheFilledPart) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount, area;
    Vec2 inside;  // a point of the unit square (y down) that the fill covers
  };
  // Radial sectors of a square are proportional to the angle only at
  // multiples of 45 degrees.
  const Case cases[] = {
      {FillMethod::None, 0, true, 0.3f, 1.f, {0.9f, 0.9f}},
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}},
      {FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}},
      {FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.9f}},
      {FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.1f}},
      {FillMethod::Radial, 0, true, 0.125f, 0.125f, {0.6f, 0.1f}},
      {FillMethod::Radial, 0, false, 0.125f, 0.125f, {0.4f, 0.1f}},
      {FillMethod::Radial, 0, true, 0.5f, 0.5f, {0.9f, 0.5f}},
      {FillMethod::Radial, 3, true, 0.75f, 0.75f, {0.5f, 0.1f}},
      {FillMethod::Radial, 0, true, 1.f, 1.f, {0.1f, 0.1f}},
      {FillMethod::Radial, 0, true, 0.f, 0.f, {}},
  };
  UiWorld w;
  auto* image = w.element(w.canvas(), "Timer", {})->addComponent<UiImage>();
  // An eighth of a turn from the top, for instance, is the triangle between the centre, the top
  // middle and a top corner: 0.5 × 0.5 / 2 = 0.125. Its direction decides which half of the top
  // edge it takes, hence the points at x 0.6 and 0.4. One image serves all cases, so every fill
  // setting is written each time.
  for (const Case& c : cases) {
    image->setFillMethod(c.method);
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->setFillAmount(c.amount);
    const std::vector<Vec2> shape = image->fillShape();
    const std::string what = std::to_string(int(c.method)) + " origin " + std::to_string(c.origin) + " amount " +
                             std::to_string(c.amount) + (c.clockwise ? "" : " anticlockwise");
    EXPECT_NEAR(area(shape), c.area, 1e-5f) << what;
    // An empty fill covers no point, so there is nothing more to test.
    if (c.area == 0.f) continue;
    // A fan from the first point: the point lies in one of its triangles.
    bool covered = false;
    // A point inside a triangle splits it into three whose areas add up to the whole; from outside
    // they add up to more. The tolerance absorbs rounding. Fewer than three corners give no
    // triangle and leave `covered` false.
    for (std::size_t i = 1; i + 1 < shape.size(); ++i)
      covered |= std::fabs(area({shape[0], shape[i], shape[i + 1]}) -
                           (area({c.inside, shape[i], shape[i + 1]}) + area({shape[0], c.inside, shape[i + 1]}) +
                            area({shape[0], shape[i], c.inside}))) < 1e-5f;
    EXPECT_TRUE(covered) << what;
  }
}

}  // namespace
}  // namespace vl::test
