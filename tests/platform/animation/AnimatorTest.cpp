/*
 * Runs Animator components in a bare scene one frame at a time and checks the values they write,
 * the events they call, the states they reach and the errors they log. A test writes its clip and
 * machine files first, then attaches an animator, which loads them, and then steps the scene.
 * Within a frame, components get their update call before the animator's late call, so a parameter
 * set in update counts in that same frame. Transitions are tested before time is added, which
 * explains many of the frame counts: a state entered in a frame has already played that frame's
 * time when the frame ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "AnimationTestSupport.hpp"

namespace vl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Frames of a quarter second add up exactly, so clip times land on keys.
constexpr double kQuarter = 0.25;

// The order of the members matters: the world is built on the folder's path and the root object on
// the world's scene. Destruction runs the other way round, so the folder outlives the scene that
// loads from it.
struct AnimatorFixture : ::testing::Test {
  TempAssets dir;
  AnimWorld w{dir.root()};
  Object* root = w.scene.createObject("Root");

  // An animator on Root playing one state with the clip text given.
  Animator* playClip(const std::string& clipJson) {
    // Both files must exist before animatorOn runs, because loading the machine also loads the
    // clip it names.
    dir.write("animations/c.anim.json", clipJson);
    dir.write("animations/one.animator.json", oneState("animations/c.anim.json"));
    return w.animatorOn(root, "animations/one.animator.json");
  }
};

TEST_F(AnimatorFixture, AClipMovesAChildAndFadesItsComponentFields) {
  Object* cover = w.scene.createObject("Cover", root);
  auto* fader = cover->addComponent<TestFader>();
  // Red, green and blue start at 0.5 so that a write to the whole colour, instead of to alpha
  // alone, would show.
  fader->tint = {0.5f, 0.5f, 0.5f, 0.f};
  playClip(R"({"length": 1, "curves": [
      {"path": "Cover", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
      {"path": "Cover", "component": "TestFader", "field": "alpha", "keys": [[0, 0], [1, 1]]},
      {"path": "Cover", "component": "TestFader", "field": "tint.a", "keys": [[0, 0], [1, 1]]},
      {"path": "Cover", "component": "TestFader", "field": "offset", "keys": [[0, [0, 0, 0]], [0.5, [2, 4, 8]]]},
      {"path": "Cover", "component": "TestFader", "field": "lit", "keys": [[0, false], [0.5, true]]}]})");
  // Only y has a curve, so 7 and 9 must survive each frame while y is overwritten from the first
  // one on.
  cover->setLocalPosition({7, 0, 9});

  struct Step {
    float y, alpha;
    Vec3 offset;
    bool lit;
  };
  // The first frame already shows the clip at 0.25 s: y is 0.5, and offset is halfway to its key
  // at 0.5 s, so (1, 2, 4). Offset and lit have no keys after 0.5 s and hold their last values.
  // The fifth step lies past the end of the clip, which does not loop, so the final values stay.
  const Step steps[] = {{0.5f, 0.25f, {1, 2, 4}, false},
                        {1, 0.5f, {2, 4, 8}, true},
                        {1.5f, 0.75f, {2, 4, 8}, true},
                        {2, 1, {2, 4, 8}, true},
                        {2, 1, {2, 4, 8}, true}};
  for (const Step& s : steps) {
    w.frames(1, kQuarter);
    EXPECT_EQ(cover->localPosition(), Vec3(7, s.y, 9)) << "x and z are not animated";
    EXPECT_FLOAT_EQ(fader->alpha, s.alpha);
    EXPECT_EQ(fader->tint, (Color{0.5f, 0.5f, 0.5f, s.alpha})) << "only the alpha channel is animated";
    EXPECT_EQ(fader->offset, s.offset);
    EXPECT_EQ(fader->lit, s.lit);
  }
}

TEST_F(AnimatorFixture, ALoopingClipStartsAgainAndPlacementAnglesFollowTheCurves) {
  Object* arm = w.scene.createObject("Arm", root);
  Object* hand = w.scene.createObject("Hand", arm);
  // Paths are relative to the animator's own object, and a curve without a path drives that object
  // itself.
  playClip(R"({"length": 1, "loop": true, "curves": [
      {"path": "Arm/Hand", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 0, 80]]]},
      {"property": "localScale.x", "keys": [[0, 1], [1, 3]]}]})");
  // The fourth frame lands exactly on the end of the clip. A looping clip is then at the start of
  // its next pass, so the angle is 0 and the final key's 80 is not seen.
  const float z[] = {20, 40, 60, 0, 20};
  for (float expected : z) {
    w.frames(1, kQuarter);
    EXPECT_NEAR(hand->localEulerAngles().z, expected, 1e-3f);
  }
  // Five quarter seconds leave the loop at 0.25 s, so the scale is 1 + 0.25 * 2.
  EXPECT_FLOAT_EQ(root->localScale().x, 1.5f);
}

TEST_F(AnimatorFixture, AnActiveFlagCurveShowsAndHidesAChildInSteps) {
  Object* cover = w.scene.createObject("Cover", root);
  // The child is hidden before the animator first runs, so finding targets by path has to reach
  // inactive children too; otherwise a curve could not show one.
  cover->setActive(false);
  auto* fader = cover->addComponent<TestFader>();
  playClip(R"({"length": 1, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, false], [0.5, true], [1, false]]},
      {"path": "Cover", "component": "TestFader", "field": "alpha", "keys": [[0, 0], [1, 1]]}]})");
  std::vector<bool> shown;
  // The frames end at 0.25, 0.5, 0.75 and 1 s. The flag changes exactly on its keys, so the child
  // appears in the second frame and is hidden again in the fourth.
  for (int i = 0; i < 4; ++i) {
    w.frames(1, kQuarter);
    shown.push_back(cover->activeInHierarchy());
  }
  EXPECT_THAT(shown, ElementsAre(false, true, true, false));
  EXPECT_FLOAT_EQ(fader->alpha, 1) << "fields of a hidden child are still animated";
}

TEST_F(AnimatorFixture, EventsFireOnceEachWithTheirArgumentsAndAtTheEndOfTheClip) {
  auto* rec = root->addComponent<EventRecorder>();
  // The events are listed out of time order on purpose. The two at 0.5 s keep the order they have
  // in the file, and each argument's type suits the operation it is passed to: a string, a whole
  // number and a float.
  playClip(R"({"length": 1, "events": [
      {"time": 1, "operation": "OnAnimationOver"},
      {"time": 0, "operation": "Mark", "argument": "start"},
      {"time": 0.5, "operation": "Count", "argument": 3},
      {"time": 0.5, "operation": "Scale", "argument": 0.5}]})");
  w.frames(1, kQuarter);
  // The first frame covers 0 to 0.25 s with its start included, so the event at time 0 is not
  // lost.
  EXPECT_THAT(rec->names(), ElementsAre("Mark:start"));
  w.frames(3, kQuarter);
  EXPECT_THAT(rec->names(), ElementsAre("Mark:start", "Count:3", "Scale:0.500000", "OnAnimationOver"));
  EXPECT_DOUBLE_EQ(rec->calls.back().at, 1.0) << "the end event fires in the frame that reaches the end";
  w.frames(10, kQuarter);
  EXPECT_EQ(rec->calls.size(), 4u) << "a finished clip fires nothing more";
}

TEST_F(AnimatorFixture, ALoopingClipFiresItsEventsOnEveryPassEvenWhenAFrameJumpsSeveral) {
  auto* rec = root->addComponent<EventRecorder>();
  playClip(R"({"length": 0.1, "loop": true, "events": [{"time": 0.04, "operation": "HammerBump"}]})");
  w.frames(1, kQuarter);  // passes 0.04, 0.14 and 0.24
  EXPECT_EQ(rec->count("HammerBump"), 3);
  w.frames(1, 1.0);  // the frame is capped at 0.33 s: up to 0.58, passing 0.34, 0.44 and 0.54
  EXPECT_EQ(rec->count("HammerBump"), 6);
  // Play goes from 0.58 to 1.08 s and passes 0.64, 0.74, 0.84, 0.94 and 1.04. None of these is
  // close to a frame boundary of the stretch's ends, so rounding in the sum of sixtieths cannot
  // change the count.
  w.frames(30, 1.0 / 60);  // half a second more in small frames: five more passes
  EXPECT_EQ(rec->count("HammerBump"), 11);
}

TEST_F(AnimatorFixture, AnAbsurdSpeedNeitherHangsNorFloodsAFrame) {
  auto* rec = root->addComponent<EventRecorder>();
  Animator* a = playClip(R"({"length": 0.1, "loop": true, "events": [{"time": 0.04, "operation": "HammerBump"}]})");
  // A NaN that reached the play time would stay there, since whatever is added to it is NaN again.
  // Counting the speed as 0 lets the same animator go on normally once a usable speed is set.
  a->speed = std::numeric_limits<float>::quiet_NaN();
  w.frames(1, kQuarter);
  EXPECT_EQ(a->normalizedTime(), 0) << "a speed that is not a number counts as 0";
  // A quarter second at this speed is 25000 s of play, which is 250000 passes of a 0.1 s clip. The
  // NaN frame before it fired nothing, so the count is exactly one frame's cap.
  a->speed = 1e5f;
  w.frames(1, kQuarter);
  EXPECT_EQ(rec->count("HammerBump"), AnimationClip::kMaxPassesPerStretch) << "250000 passes, capped";
  // The play time is now too large to tell where in a pass it falls, so only bounds are checked:
  // some further events, and at most one cap for each of the three frames that played.
  a->speed = 1e30f;
  w.frames(2, kQuarter);
  EXPECT_GT(rec->count("HammerBump"), AnimationClip::kMaxPassesPerStretch);
  EXPECT_LE(rec->count("HammerBump"), 3 * AnimationClip::kMaxPassesPerStretch);
}

TEST_F(AnimatorFixture, AnEventThatHidesTheObjectEndsTheRestOfThatFramesEvents) {
  Object* child = w.scene.createObject("Child", root);
  auto* rec = child->addComponent<EventRecorder>();
  Animator* a = child->addComponent<Animator>();
  // Both events lie within the first quarter-second frame, so "late" is already due when "Hide"
  // runs. It is dropped because the object is no longer active by then.
  dir.write("animations/c.anim.json", R"({"length": 1, "events": [
      {"time": 0.1, "operation": "Hide"}, {"time": 0.2, "operation": "Mark", "argument": "late"}]})");
  dir.write("animations/one.animator.json", oneState("animations/c.anim.json"));
  // The controller is set by hand because playClip would put the animator on Root, not on the
  // child.
  a->controller = w.controller("animations/one.animator.json");
  w.frames(1, kQuarter);
  EXPECT_THAT(rec->names(), ElementsAre("Hide"));
  EXPECT_FALSE(child->activeInHierarchy());
}

// The player model's machine in small: "isDie" leads to Die and back.
constexpr const char* kPlayerMachine = R"({
  "parameters": [{"name": "isDie", "type": "bool"}, {"name": "inputRun", "type": "bool"}],
  "states": [
    {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "inputRun", "is": true}]}]},
    {"name": "Run", "transitions": [{"to": "Idle", "conditions": [{"parameter": "inputRun", "is": false}]}]},
    {"name": "Die", "transitions": [{"to": "Idle", "conditions": [{"parameter": "isDie", "is": false}]}]}],
  "anyState": [{"to": "Die", "conditions": [{"parameter": "isDie", "is": true}]}]})";

TEST_F(AnimatorFixture, BoolsSetInTheFrameCallSwitchStatesInTheSameFrame) {
  dir.write("animations/player.animator.json", kPlayerMachine);
  Animator* a = w.animatorOn(root, "animations/player.animator.json");
  auto* setter = root->addComponent<ParamSetter>();
  setter->animator = a;
  // The machine names no default state, so the first one in the file is entered.
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // The setter passes this on in its update call, so one frame is enough. Calling setBool from the
  // test would not show the order of the two calls within a frame.
  setter->bools = {{"inputRun", true}};
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Run");

  setter->bools = {{"isDie", true}};
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Die") << "the any-state transition wins over Run's own";
  // With the frame that entered it, Die has now run for five quarter seconds, hence 1.25 below.
  w.frames(4, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Die") << "an any-state transition does not re-enter its own destination";
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.25f) << "a state without a clip counts seconds";

  setter->bools = {{"isDie", false}};
  // Only one change happens in this frame: Die goes to Idle, and although inputRun is still true,
  // Idle goes on to Run only in the next frame.
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Idle");
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Run") << "inputRun kept its value through the death";
  EXPECT_THAT(a->parameterValues(), ElementsAre("isDie=false", "inputRun=true"));
}

TEST_F(AnimatorFixture, AnyStateToSelfRestartsTheStateWhenAllowed) {
  dir.write("animations/c.anim.json", R"({"length": 1})");
  dir.write("animations/m.animator.json", R"({
    "parameters": [{"name": "hit", "type": "trigger"}],
    "states": [{"name": "Shake", "clip": "animations/c.anim.json"}],
    "anyState": [{"to": "Shake", "conditions": [{"parameter": "hit"}], "canTransitionToSelf": true}]})");
  Animator* a = w.animatorOn(root, "animations/m.animator.json");
  w.frames(2, kQuarter);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  a->setTrigger("hit");
  // The restart happens before the frame's time is added, so the state stands at 0.25, where
  // playing on would have given 0.75.
  w.frames(1, kQuarter);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
  EXPECT_FALSE(a->getBool("hit")) << "taking the transition consumed the trigger";
}

// The scene transition's machine: "sceneClosing" plays a closing clip that
// ends with the event completing the switch.
TEST_F(AnimatorFixture, ATriggerStartsTheClosingClipWhoseEndEventCallsOnAnimationOver) {
  Object* cover = w.scene.createObject("Cover", root);
  cover->setActive(false);
  auto* fader = cover->addComponent<TestFader>();
  auto* rec = root->addComponent<EventRecorder>();
  dir.write("animations/close.anim.json", R"({"length": 0.5, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, true]]},
      {"path": "Cover", "component": "TestFader", "field": "alpha", "keys": [[0, 0], [0.5, 1]]}],
    "events": [{"time": 0.5, "operation": "OnAnimationOver"}]})");
  dir.write("animations/t.animator.json", R"({
    "parameters": [{"name": "sceneClosing", "type": "trigger"}, {"name": "sceneOpening", "type": "trigger"}],
    "states": [{"name": "Idle"}, {"name": "Closing", "clip": "animations/close.anim.json"}],
    "anyState": [{"to": "Closing", "conditions": [{"parameter": "sceneClosing"}]}]})");
  Animator* a = w.animatorOn(root, "animations/t.animator.json");
  // The values are read through the reflected field, not the method, to check that they can be
  // looked up by name and are marked as not writable.
  const FieldInfo* dumped = a->type().field("parameterValues");
  ASSERT_TRUE(dumped && dumped->readOnly);

  w.frames(2, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Idle has no clip, so nothing has touched the cover yet. The first key of the closing clip is
  // what shows it.
  EXPECT_FALSE(cover->activeSelf());

  a->setTrigger("sceneClosing");
  // This has to be read before the next frame, which consumes the trigger. Triggers are written as
  // set or unset, where a bool would be true or false.
  EXPECT_EQ(dumped->get(*a), Value(ValueList{{Value("sceneClosing=set"), Value("sceneOpening=unset")}}));
  // Closing is entered and plays 0.25 of its 0.5 s in this one frame, so alpha is already halfway.
  // The event at 0.5 s is left for the next frame.
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Closing");
  EXPECT_TRUE(cover->activeInHierarchy());
  EXPECT_FLOAT_EQ(fader->alpha, 0.5f);
  EXPECT_FALSE(a->getBool("sceneClosing")) << "the transition consumed the trigger";
  EXPECT_EQ(rec->count("OnAnimationOver"), 0);

  w.frames(1, kQuarter);
  EXPECT_FLOAT_EQ(fader->alpha, 1);
  EXPECT_EQ(rec->count("OnAnimationOver"), 1);
  // Two idle frames and two closing frames of a quarter second make 1.0 on the game clock.
  EXPECT_DOUBLE_EQ(rec->calls[0].at, 1.0);
  w.frames(8, kQuarter);
  EXPECT_EQ(rec->count("OnAnimationOver"), 1);
  EXPECT_EQ(a->currentStateName(), "Closing");

  a->setTrigger("sceneOpening");
  w.frames(3, kQuarter);
  EXPECT_TRUE(a->getBool("sceneOpening")) << "a trigger no transition tests stays set";
}

TEST_F(AnimatorFixture, ExitTimesWaitForTheClipAndDurationsLetTheSourcePlayOn) {
  dir.write("animations/a.anim.json", R"({"length": 1})");
  dir.write("animations/m.animator.json", R"({
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "level", "type": "float"}, {"name": "stage", "type": "int"}],
    "states": [
      {"name": "A", "clip": "animations/a.anim.json", "transitions": [{"to": "B", "exitTime": 1}]},
      {"name": "B", "clip": "animations/a.anim.json", "speed": 2,
       "transitions": [{"to": "C", "exitTime": 0.75, "conditions": [{"parameter": "go"}], "duration": 0.5}]},
      {"name": "C", "transitions": [{"to": "D", "conditions": [{"parameter": "level", "greater": 0.5}, {"parameter": "stage", "equals": 2}]}]},
      {"name": "D"}]})");
  Animator* a = w.animatorOn(root, "animations/m.animator.json");
  // Four frames bring A exactly to its end, but the exit time was tested before the last quarter
  // was added. The fifth frame sees 1 and moves to B.
  w.frames(4, kQuarter);
  EXPECT_EQ(a->currentStateName(), "A") << "A has played to its end; the exit time counts from there";
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "B");

  a->setTrigger("go");
  // B stood at 0.5 when this frame tested it, below the 0.75 it needs. An exit time and conditions
  // must hold together, and a trigger that is still waiting is not consumed.
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "B") << "the trigger waits for three quarters of B (B plays at double speed)";
  EXPECT_TRUE(a->getBool("go"));
  // B is now past its exit time, so the transition starts. While it lasts, B remains the current
  // state and C is the next one; two frames later C has taken over and the next name is empty
  // again.
  w.frames(1, kQuarter);
  EXPECT_EQ(a->nextStateName(), "C");
  EXPECT_EQ(a->currentStateName(), "B") << "B plays on for the transition's duration";
  w.frames(1, kQuarter);
  EXPECT_TRUE(a->isInTransition());
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "C");
  EXPECT_EQ(a->nextStateName(), "");

  // 0.75 meets "greater": 0.5, but "stage" has not been set to 2 yet, so C must stay.
  a->setFloat("level", 0.75f);
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "C") << "every condition must hold";
  a->setInteger("stage", 2);
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "D");
  EXPECT_FLOAT_EQ(a->getFloat("level"), 0.75f);
  EXPECT_EQ(a->getInteger("stage"), 2);
}

TEST_F(AnimatorFixture, TimeScaleZeroFreezesAGameTimeAnimatorButNotAnUnscaledOne) {
  Object* other = w.scene.createObject("Other");
  dir.write("animations/c.anim.json",
            R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 4]]}]})");
  dir.write("animations/one.animator.json", oneState("animations/c.anim.json"));
  Animator* game = w.animatorOn(root, "animations/one.animator.json");
  Animator* real = w.animatorOn(other, "animations/one.animator.json");
  real->unscaledTime = true;
  // Both animators play this frame alike and reach 0.25, which puts x at 1. Only the unscaled one
  // moves during the two frozen frames, to 0.75 and x at 3.
  w.frames(1, kQuarter);
  w.time.setTimeScale(0);
  w.frames(2, kQuarter);
  EXPECT_FLOAT_EQ(root->localPosition().x, 1);
  EXPECT_FLOAT_EQ(game->normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(other->localPosition().x, 3);
  EXPECT_FLOAT_EQ(real->normalizedTime(), 0.75f);
  w.time.setTimeScale(0.5f);
  game->speed = 2;
  // The frame adds 0.25 * 0.5 * 2 = 0.25 to the 0.25 at which the animator was frozen.
  w.frames(1, kQuarter);
  EXPECT_FLOAT_EQ(game->normalizedTime(), 0.5f) << "half time at double speed";
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedOncePerNameAndIgnored) {
  dir.write("animations/player.animator.json", kPlayerMachine);
  Animator* a = w.animatorOn(root, "animations/player.animator.json");
  // The calls are repeated to show that a message is not. They also come before the first frame,
  // so names must be checked against the machine even when it has not started.
  for (int i = 0; i < 3; ++i) {
    a->setBool("isDei", true);
    a->setTrigger("isDie");
    a->play("Fly");
    EXPECT_FALSE(a->getBool("isDei"));
  }
  a->setBool("inputJump", true);
  w.frames(1, kQuarter);
  EXPECT_EQ(
      w.errorsContaining("no parameter \"isDei\" in assets/animations/player.animator.json (it has isDie, inputRun)"),
      1);
  EXPECT_EQ(w.errorsContaining("no parameter \"inputJump\""), 1);
  EXPECT_EQ(w.errorsContaining("setTrigger(\"isDie\"): \"isDie\" is a bool parameter, not a trigger"), 1);
  EXPECT_EQ(w.errorsContaining("play(\"Fly\"): assets/animations/player.animator.json has no state \"Fly\""), 1);
  // The four are "isDei", the trigger call on a bool, the unknown state "Fly" and "inputJump".
  // Reading "isDei" with getBool adds none, since setBool has already reported that name.
  EXPECT_EQ(w.errorsContaining("/Root Animator: "), 4);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // Without a controller the message is logged once for the animator, not once per name: the
  // second call uses another name and adds nothing.
  Animator* bare = w.scene.createObject("Bare")->addComponent<Animator>();
  bare->setBool("isDie", true);
  bare->setTrigger("sceneClosing");
  w.frames(1, kQuarter);
  EXPECT_EQ(w.errorsContaining("/Bare Animator: setBool(\"isDie\"): there is no controller"), 1);
  EXPECT_EQ(w.errorsContaining("/Bare Animator"), 1);
}

// Names made once stand for the parameter's name, not its place: they work on
// any machine that has it, and misuse is logged exactly as the text calls are.
TEST_F(AnimatorFixture, ParametersSetByNameActAndWarnAsTheTextCallsDo) {
  dir.write("animations/player.animator.json", kPlayerMachine);
  dir.write("animations/runner.animator.json", R"({
  "parameters": [{"name": "inputRun", "type": "bool"}, {"name": "speed", "type": "float"}],
  "states": [{"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"parameter": "inputRun", "is": true}]}]},
             {"name": "Run"}]})");
  // inputRun is the second parameter in one machine and the first in the other, so a Name that
  // remembered a position would set the wrong parameter in one of them.
  const Name inputRun("inputRun"), isDie("isDie"), misspelt("isDei");
  Animator* a = w.animatorOn(root, "animations/player.animator.json");
  Animator* b = w.animatorOn(w.scene.createObject("Runner"), "animations/runner.animator.json");
  w.frames(1, kQuarter);
  a->setBool(inputRun, true);
  b->setBool(inputRun, true);
  b->setFloat(Name("speed"), 2.5f);
  w.frames(1, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Run");
  EXPECT_EQ(b->currentStateName(), "Run");
  EXPECT_FLOAT_EQ(b->getFloat("speed"), 2.5f);

  // The same wrong name is given as text and as a Name, twice each, and still leaves one message,
  // so both kinds of call share the record of what has been logged.
  for (int i = 0; i < 2; ++i) {
    a->setBool("isDei", true);
    a->setBool(misspelt, true);
    a->setTrigger(isDie);
    // isDie exists in the first machine only, so the same Name that is known to one animator is
    // reported as missing by the other.
    b->setBool(isDie, true);
  }
  EXPECT_EQ(w.errorsContaining("no parameter \"isDei\" in assets/animations/player.animator.json"), 1);
  EXPECT_EQ(w.errorsContaining("setTrigger(\"isDie\"): \"isDie\" is a bool parameter, not a trigger"), 1);
  EXPECT_EQ(w.errorsContaining("/Runner Animator: no parameter \"isDie\""), 1);
  EXPECT_THAT(a->parameterValues(), ElementsAre("isDie=false", "inputRun=true"));
}

TEST_F(AnimatorFixture, MissingTargetsAndEventsWithoutReceiversAreLoggedOnce) {
  playClip(R"({"length": 0.5, "loop": true, "curves": [
      {"path": "Cover", "property": "active", "keys": [[0, true]]},
      {"component": "TestFader", "field": "alpha", "keys": [[0, 1]]}],
    "events": [{"time": 0.25, "operation": "OnAnimationOver"}]})");
  // Eight frames are four passes of the clip. The event comes due in each of them and the curves
  // are without a target throughout, yet each problem is logged once.
  w.frames(8, kQuarter);
  EXPECT_EQ(w.errorsContaining("the curve for Cover active has no target: no child \"Cover\" under /Root"), 1);
  EXPECT_EQ(w.errorsContaining("the curve for TestFader.alpha has no target: /Root has no TestFader component"), 1);
  EXPECT_EQ(w.errorsContaining("the event \"OnAnimationOver\" of assets/animations/c.anim.json found no component"), 1);
}

TEST_F(AnimatorFixture, PlayAndShowingAgainRestartStates) {
  dir.write("animations/a.anim.json",
            R"({"length": 1, "events": [{"time": 0, "operation": "Mark", "argument": "a"}]})");
  dir.write("animations/m.animator.json", R"({"parameters": [{"name": "on", "type": "bool"}],
    "defaultState": "Open",
    "states": [{"name": "Closed"}, {"name": "Open", "clip": "animations/a.anim.json"}]})");
  auto* rec = root->addComponent<EventRecorder>();
  Animator* a = w.animatorOn(root, "animations/m.animator.json");
  // The default state is entered in the first of these frames, which also fires the event at time
  // 0 for the first time.
  w.frames(2, kQuarter);
  EXPECT_EQ(a->currentStateName(), "Open");
  // The state change is made through a message by operation name and takes effect at once, with no
  // frame in between.
  root->sendMessage("Play", Value("Closed"));
  EXPECT_EQ(a->currentStateName(), "Closed");
  a->setBool("on", true);

  // Hiding and showing happen without a frame between them, so the restart must come from the
  // activation itself. It drops the Closed state chosen above but leaves the parameters alone.
  root->setActive(false);
  root->setActive(true);
  EXPECT_EQ(a->currentStateName(), "Open") << "showing the object plays the default state from its start";
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0);
  EXPECT_TRUE(a->getBool("on")) << "parameters keep their values";
  // A restarted state counts its start again, so the event at time 0 fires a second time. Closed
  // has no clip and added nothing.
  w.frames(1, kQuarter);
  EXPECT_EQ(rec->count("Mark:a"), 2);
}

}  // namespace
}  // namespace vl::test
