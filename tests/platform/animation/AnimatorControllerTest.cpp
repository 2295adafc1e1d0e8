/*
 * Checks how the JSON of a state machine becomes an AnimatorController, and what message comes
 * back when it is rejected. No frame is run and nothing is played. A throw-away asset folder is
 * still needed, because the parser loads the clips that states name through the Assets object, so
 * an absent or invalid clip makes the whole machine fail. The first two tests hand text straight
 * to the parser, while the last one loads files by their path relative to the asset folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationTestSupport.hpp"

namespace vl::test {
namespace {

using ::testing::HasSubstr;

TEST(AnimatorController, ReadsParametersStatesAndTransitions) {
  TempAssets dir;
  // The clip has to be on disk before the parse call, which loads it while reading the "Die"
  // state.
  dir.write("animations/Die.anim.json", R"({"length": 0.5})");
  AnimWorld w(dir.root());
  AnimatorControllerLoad r = AnimatorController::parse(R"({
    "parameters": [{"name": "isDie", "type": "bool", "default": true}, {"name": "go", "type": "trigger"},
                   {"name": "speed", "type": "float", "default": 0.5}, {"name": "phase", "type": "int", "default": -3}],
    "defaultState": "Die",
    "states": [{"name": "Idle"},
               {"name": "Die", "clip": "animations/Die.anim.json", "speed": 2,
                "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.25,
                                 "conditions": [{"parameter": "phase", "equals": 2}, {"parameter": "speed", "less": 1}]}]}],
    "anyState": [{"to": "Die", "conditions": [{"parameter": "go"}], "canTransitionToSelf": true}]})",
                                                       "assets/animations/p.animator.json", w.assets);
  ASSERT_TRUE(r) << r.error;
  const AnimatorController& c = *r.controller;
  ASSERT_EQ(c.parameters().size(), 4u);
  // Defaults are held as numbers whatever the parameter's type, so the bool's true comes back as
  // 1.
  EXPECT_EQ(c.parameters()[0].defaultValue, 1);
  EXPECT_EQ(c.parameters()[3].defaultValue, -3);
  // A parameter is found by its position in the file: "speed" is the third one declared, so 2, and
  // an unknown name gives -1.
  EXPECT_EQ(c.findParameter("speed"), 2);
  EXPECT_EQ(c.findParameter("nope"), -1);
  // "Die" is deliberately the second state: index 1 shows that "defaultState" was followed, where
  // 0 could also come from falling back to the first state.
  EXPECT_EQ(c.defaultState(), 1);
  const AnimatorState& die = c.states()[1];
  ASSERT_TRUE(die.clip);
  EXPECT_FLOAT_EQ(die.clip->length(), 0.5f);
  EXPECT_EQ(die.clip.path(), "animations/Die.anim.json");
  ASSERT_EQ(die.transitions.size(), 1u);
  const AnimatorTransition& t = die.transitions[0];
  // State names are resolved to indexes during parsing, so "Idle" is held as 0. A name that
  // matches no state is an error at load time, as the next test shows, and cannot surface later
  // during play.
  EXPECT_EQ(t.to, 0);
  EXPECT_EQ(t.exitTime, 1.f);
  EXPECT_FLOAT_EQ(t.duration, 0.25f);
  ASSERT_EQ(t.conditions.size(), 2u);
  // The key beside the parameter picks the mode: "equals" and "less" here. The trigger condition
  // below carries no such key and becomes IsSet.
  EXPECT_EQ(t.conditions[0].mode, AnimatorConditionMode::Equals);
  EXPECT_EQ(t.conditions[1].mode, AnimatorConditionMode::Less);
  ASSERT_EQ(c.anyStateTransitions().size(), 1u);
  EXPECT_EQ(c.anyStateTransitions()[0].conditions[0].mode, AnimatorConditionMode::IsSet);
  EXPECT_TRUE(c.anyStateTransitions()[0].canTransitionToSelf);
}

TEST(AnimatorController, BadFilesNameThePlaceAndWhatWouldBeRight) {
  TempAssets dir;
  // This is well-formed JSON with an invalid length, so the machine's error can be seen to carry
  // the clip's own: first the place in the machine, then the clip's path and message.
  dir.write("animations/Broken.anim.json", R"({"length": -1})");
  AnimWorld w(dir.root());
  // One parameter of each type is declared, because the type decides which tests a condition may
  // use. The text has no outer braces, so a case can put further keys such as "defaultState" after
  // it.
  const std::string params =
      R"("parameters": [{"name": "isDie", "type": "bool"}, {"name": "sceneClosing", "type": "trigger"},
                        {"name": "speed", "type": "float"}, {"name": "phase", "type": "int"}])";
  auto withStates = [&](const std::string& states) { return "{" + params + ", \"states\": [" + states + "]}"; };
  struct Case {
    std::string json;
    const char* message;
  };
  // Many cases send state A back to itself. That keeps "to" valid with a single state declared, so
  // the message is about the part under test and not about an unknown destination.
  const Case cases[] = {
      {withStates(
           R"({"name": "A"}, {"name": "B"}, {"name": "C", "transitions": [{"to": "A", "conditions": [{"parameter": "isDei", "is": true}]}]})"),
       "states[2].transitions[0].conditions[0]: unknown parameter \"isDei\" (the parameters are isDie, sceneClosing, "
       "speed, phase)"},
      {withStates(R"({"name": "A", "transitions": [{"to": "Z", "exitTime": 1}]})"),
       "states[0].transitions[0].to: there is no state \"Z\" (the states are A)"},
      {withStates(R"({"name": "A"}, {"name": "A"})"), "states[1].name: a second state is named \"A\""},
      {withStates(""), "states: expected a non-empty array of states"},
      {withStates(R"({"name": "A", "transitions": [{"to": "A"}]})"),
       "states[0].transitions[0]: a transition needs conditions or an \"exitTime\""},
      {withStates(R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "isDie"}]}]})"),
       "test the bool parameter \"isDie\" with \"is\": true or \"is\": false"},
      {withStates(
           R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "sceneClosing", "is": true}]}]})"),
       "the trigger parameter \"sceneClosing\" is tested by being set"},
      {withStates(
           R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "speed", "equals": 1}]}]})"),
       "test the float parameter \"speed\" with one of \"greater\" or \"less\""},
      {withStates(
           R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "phase", "equals": 1.5}]}]})"),
       "expected a whole number, got 1.5"},
      {withStates(R"({"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": -1}]})"),
       "states[0].transitions[0].duration: is -1, expected seconds, 0 or more"},
      {withStates(R"({"name": "A", "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": true}]})"),
       "states[0].transitions[0]: unknown key \"canTransitionToSelf\""},
      {withStates(R"({"name": "A", "speed": -2})"), "states[0].speed: is -2, expected a speed factor of 0 or more"},
      {withStates(R"({"name": "A", "clip": "animations/Missing.anim.json"})"),
       "states[0].clip: asset file \"animations/Missing.anim.json\" does not exist"},
      {withStates(R"({"name": "A", "clip": "animations/Broken.anim.json"})"),
       "states[0].clip: assets/animations/Broken.anim.json: length: is -1"},
      {"{" + params + R"(, "defaultState": "Run", "states": [{"name": "A"}]})",
       "defaultState: there is no state \"Run\""},
      {R"({"parameters": [{"name": "go", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
       "parameters[0].default: a trigger starts unset; it takes no default"},
      {R"({"parameters": [{"name": "go", "type": "boolean"}], "states": [{"name": "A"}]})",
       "parameters[0].type: expected \"bool\", \"trigger\", \"float\" or \"int\", got \"boolean\""},
      {R"({"parameters": [{"name": "go", "type": "bool"}, {"name": "go", "type": "int"}], "states": [{"name": "A"}]})",
       "parameters[1].name: a second parameter is named \"go\""},
      {R"({"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
       "anyState[0].conditions[0]: unknown parameter \"x\" (the file declares no parameters)"},
  };
  for (const Case& c : cases) {
    AnimatorControllerLoad r = AnimatorController::parse(c.json, "assets/animations/x.json", w.assets);
    EXPECT_FALSE(r) << c.json;
    EXPECT_THAT(r.error, HasSubstr(c.message)) << c.json;
    // The path must come first and be followed directly by a colon and a space. No line number is
    // expected here, since these inputs are valid JSON and are located by their place in the
    // machine.
    EXPECT_EQ(r.error.rfind("assets/animations/x.json: ", 0), 0u) << r.error;
  }
}

TEST(AnimatorController, TheAssetKindsNameTheFileUnderTheAssetFolder) {
  TempAssets dir;
  dir.write("animations/Bad.animator.json",
            R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})");
  // The closing brace at column 12 of the second line is what breaks the syntax, hence the 2:12
  // expected below.
  dir.write("animations/Bad.anim.json", "{\"length\": 1,\n\"curves\": [}");
  // Constructing the world registers the loaders for clips and machines, which the load calls
  // below depend on.
  AnimWorld w(dir.root());
  std::string error;
  EXPECT_FALSE(w.assets.load<AnimatorController>("animations/Bad.animator.json", error));
  // The whole message is compared, so the path must start at "assets/" and must not show where the
  // throw-away folder really lies.
  EXPECT_EQ(
      error,
      "assets/animations/Bad.animator.json: states[0].transitions[0].to: there is no state \"B\" (the states are A)");
  EXPECT_FALSE(w.assets.load<AnimationClip>("animations/Bad.anim.json", error));
  EXPECT_THAT(error, HasSubstr("assets/animations/Bad.anim.json:2:12: JSON syntax error"));
}

}  // namespace
}  // namespace vl::test
