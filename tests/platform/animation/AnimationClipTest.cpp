/*
 * Parses short clips from inline JSON and checks how curves are sampled, which events a stretch of
 * play time crosses, and what error text a rejected clip gives. No scene, animator or asset file
 * takes part: the path handed to the parser only has to come back in its messages. Component types
 * must be registered before a clip is parsed, because a curve on a component field is checked
 * against the registered fields at that point, not when the clip is played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationTestSupport.hpp"
#include "platform/animation/AnimationClip.hpp"

namespace vl::test {
namespace {

using ::testing::HasSubstr;

// EXPECT_TRUE reports a failed parse with the parser's message but does not end the test, and
// gtest's ASSERT macros cannot be used in a function that returns a value. Callers therefore
// assert on the returned pointer before they use it.
std::shared_ptr<AnimationClip> parseOk(const std::string& json) {
  registerTestTypes();
  AnimationClipLoad r = AnimationClip::parse(json, "assets/animations/x.anim.json");
  EXPECT_TRUE(r) << r.error;
  return r.clip;
}

TEST(AnimationClip, CurvesInterpolateLinearlyOrSteppedAndHoldOutsideTheirKeys) {
  auto clip = parseOk(R"({"length": 2, "curves": [
      {"property": "localPosition.y", "keys": [[0.5, 1], [1.5, 3]]},
      {"property": "localScale.x", "interpolation": "stepped", "keys": [[0, 1], [1, 4]]},
      {"property": "active", "keys": [[0, false], [1, true]]}]})");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->tracks().size(), 3u);
  // Channels sit in x, y, z order, so a curve for ".y" alone fills slot 1 and leaves the other
  // slots empty.
  const AnimationCurve& linear = *clip->tracks()[0].channels[1];
  const AnimationCurve& stepped = *clip->tracks()[1].channels[0];
  const AnimationCurve& active = *clip->tracks()[2].channels[0];
  struct Case {
    float t, linear, stepped, active;
  };
  // At 0.75 the linear curve is a quarter of the way from (0.5, 1) to (1.5, 3), which gives 1.5;
  // at 0 and 2 it holds its first and last values. The stepped curve keeps 1 until its next key
  // and takes the 4 exactly at time 1. The bool curve reads as 0 or 1 and is stepped without
  // asking for it.
  for (Case c : {Case{0, 1, 1, 0}, Case{0.5f, 1, 1, 0}, Case{0.75f, 1.5f, 1, 0}, Case{1, 2, 4, 1}, Case{1.5f, 3, 4, 1},
                 Case{2, 3, 4, 1}}) {
    EXPECT_FLOAT_EQ(linear.sample(c.t), c.linear) << "t=" << c.t;
    EXPECT_FLOAT_EQ(stepped.sample(c.t), c.stepped) << "t=" << c.t;
    EXPECT_FLOAT_EQ(active.sample(c.t), c.active) << "t=" << c.t;
  }
  EXPECT_FALSE(clip->tracks()[0].channels[0]) << "x and z of the position are not animated";
}

TEST(AnimationClip, WholeValuesSplitIntoChannelsAndThreePartColoursLeaveAlpha) {
  // The three-part tint keys fill channels 0 to 2 only, which leaves channel 3 free for the
  // separate "tint.a" curve. Were a missing alpha filled in, the two curves would both claim that
  // channel.
  auto clip = parseOk(R"({"length": 1, "curves": [
      {"path": "Cover", "component": "TestFader", "field": "tint", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1]]]},
      {"path": "Cover", "component": "TestFader", "field": "offset", "keys": [[0, [0, 0, 0]], [1, [2, 4, 6]]]},
      {"path": "Cover", "component": "TestFader", "field": "tint.a", "keys": [[0, 0.25]]}]})");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->tracks().size(), 2u) << "both tint curves drive one track";
  const AnimationTrack& tint = clip->tracks()[0];
  EXPECT_EQ(tint.describe(), "Cover TestFader.tint");
  // Blue runs from 0 to 1, so it is 0.5 halfway, while alpha has a single key and is 0.25 at
  // whatever time it is sampled.
  EXPECT_FLOAT_EQ(tint.channels[2]->sample(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(tint.channels[3]->sample(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(clip->tracks()[1].channels[2]->sample(0.5f), 3.f);
}

TEST(AnimationClip, EventsArePassedOncePerPlayAndOncePerLoop) {
  auto once = parseOk(R"({"length": 1, "events": [
      {"time": 1, "operation": "End"}, {"time": 0, "operation": "Start"}, {"time": 0.5, "operation": "Mid"}]})");
  auto looped = parseOk(R"({"length": 1, "loop": true, "events": [
      {"time": 1, "operation": "End"}, {"time": 0, "operation": "Start"}, {"time": 0.5, "operation": "Mid"}]})");
  ASSERT_TRUE(once && looped);
  EXPECT_EQ(once->events().front().operation, "Start") << "events are kept in time order";

  struct Case {
    const AnimationClip* clip;
    // Play times are not wrapped at the clip length, so a looped clip of one second can be asked
    // about 0.9 to 2.6.
    double from, to;
    bool includeFrom;
    std::vector<std::string> expected;
  };
  // A stretch leaves out its start unless includeFrom is set, and includes its end. Neighbouring
  // frames such as 0.4 to 0.5 and 0.5 to 1 therefore report "Mid" once, and the first frame needs
  // includeFrom or an event at time 0 would be lost. In a loop the end of one pass is also the
  // start of the next: 0.9 to 2.6 gives End and Start at 1, Mid at 1.5, End and Start at 2, and
  // Mid at 2.5.
  const std::vector<Case> cases = {
      {once.get(), 0, 0, true, {"Start"}},
      {once.get(), 0, 0.4, false, {}},
      {once.get(), 0.4, 0.5, false, {"Mid"}},
      {once.get(), 0.5, 1, false, {"End"}},
      {once.get(), 1, 5, false, {}},
      {once.get(), 0, 3, true, {"Start", "Mid", "End"}},
      {looped.get(), 0, 1, true, {"Start", "Mid", "End", "Start"}},
      {looped.get(), 0.9, 2.6, false, {"End", "Start", "Mid", "End", "Start", "Mid"}},
      {looped.get(), 2.5, 2.5, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<AnimationEventHit> hits;
    c.clip->eventsBetween(c.from, c.to, c.includeFrom, hits);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.event->operation);
    EXPECT_EQ(names, c.expected) << (c.clip->loop() ? "loop " : "once ") << c.from << " to " << c.to;
  }
}

TEST(AnimationClip, BadFilesNameThePlaceAndWhatWouldBeRight) {
  // This test calls the parser directly instead of through parseOk, so it has to register the
  // types itself; otherwise the TestFader cases would stop at the unknown component.
  registerTestTypes();
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{\"length\": 1,\n \"loop\": tru}", "assets/animations/x.anim.json:2:"},
      {R"({"length": 1, "length": 2})", "x.anim.json:1:15: duplicate key \"length\""},
      {R"([1, 2])", "x.anim.json: the file must hold one object"},
      {R"({"loop": true})", "length: missing"},
      {R"({"length": 0})", "length: is 0, expected a length in seconds above 0"},
      {R"({"length": 1, "speed": 2})", "unknown key \"speed\""},
      {R"({"length": 1, "curves": [{"property": "position", "keys": [[0, 1]]}]})",
       "curves[0].property: unknown property \"position\""},
      {R"({"length": 1, "curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})",
       "curves[0].property: unknown channel \".w\" (expected .x, .y, .z)"},
      {R"({"length": 1, "curves": [{"component": "Imagee", "field": "color", "keys": [[0, 1]]}]})",
       "curves[0].component: no component type \"Imagee\" is registered"},
      {R"({"length": 1, "curves": [{"component": "TestFader", "field": "alfa", "keys": [[0, 1]]}]})",
       "curves[0].field: TestFader has no field \"alfa\" (animated fields of TestFader: alpha, tint, offset, lit"},
      {R"({"length": 1, "curves": [{"component": "TestFader", "field": "count", "keys": [[0, 1]]}]})",
       "TestFader.count is a whole number, which is not animated"},
      {R"({"length": 1, "curves": [{"component": "TestFader", "field": "seen", "keys": [[0, 1]]}]})",
       "TestFader.seen is read-only working state"},
      {R"({"length": 1, "curves": [{"property": "active", "component": "TestFader", "field": "lit", "keys": [[0, true]]}]})",
       "curves[0]: give either \"property\""},
      {R"({"length": 1, "curves": [{"path": "/Cover", "property": "active", "keys": [[0, true]]}]})",
       "curves[0].path: \"/Cover\" must be relative"},
      {R"({"length": 1, "curves": [{"property": "active", "keys": []}]})",
       "curves[0].keys: expected a non-empty array of [time, value] keys"},
      {R"({"length": 1, "curves": [{"property": "active", "keys": [[0, 1]]}]})",
       "curves[0].keys[0]: expected true or false as the value, got 1"},
      {R"({"length": 1, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1.5, 2]]}]})",
       "curves[0].keys[1]: key time 1.5 lies outside the clip (0 to 1 s)"},
      {R"({"length": 1, "curves": [{"property": "localScale.x", "keys": [[0.5, 1], [0.5, 2]]}]})",
       "curves[0].keys[1]: key time 0.5 does not come after the key before it"},
      {R"({"length": 1, "curves": [{"property": "localScale", "keys": [[0, [1, 1]]]}]})",
       "curves[0].keys[0]: expected [x, y, z] as the value, got [1,1]"},
      {R"({"length": 1, "curves": [{"component": "TestFader", "field": "tint", "keys": [[0, [1, 1, 1]], [1, [1, 1, 1, 0]]]}]})",
       "curves[0].keys[1]: every key of a colour curve needs the same number of channels"},
      {R"({"length": 1, "curves": [{"component": "TestFader", "field": "lit", "interpolation": "linear", "keys": [[0, true]]}]})",
       "curves[0].interpolation: true/false curves are always stepped"},
      {R"({"length": 1, "curves": [{"property": "localScale.y", "keys": [[0, 1]]}, {"property": "localScale", "keys": [[0, [1, 1, 1]]]}]})",
       "curves[1]: localScale is animated twice"},
      {R"({"length": 1, "events": [{"time": 2, "operation": "OnAnimationOver"}]})",
       "events[0].time: 2 lies outside the clip (0 to 1 s)"},
      {R"({"length": 1, "events": [{"time": 1}]})", "events[0]: missing \"operation\""},
      {R"({"length": 1, "events": [{"time": 1, "operation": "X", "argument": [1]}]})",
       "events[0].argument: expected a string, number or bool"},
  };
  for (const Case& c : cases) {
    AnimationClipLoad r = AnimationClip::parse(c.json, "assets/animations/x.anim.json");
    EXPECT_FALSE(r) << c.json;
    EXPECT_THAT(r.error, HasSubstr(c.message)) << c.json;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's path.
    EXPECT_EQ(r.error.rfind("assets/animations/x.anim.json:", 0), 0u) << r.error;
  }
}

}  // namespace
}  // namespace vl::test
