// The state machines and clips the game ships, played the way the game's
// components drive them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationTestSupport.hpp"
#include "platform/scenes/SceneFile.hpp"

namespace vl::test {
namespace {

using ::testing::HasSubstr;

// Plays the shipped state machines and clips in small scenes and checks states, object properties
// and recorded events after a counted number of 0.05 s frames. A test builds the objects a
// controller acts on, attaches the animator, sets parameters and then advances the world, so a
// parameter has to be set before the frames that should react to it. Times in the assertions
// follow from frame count times 0.05. The last test loads animators from scene JSON in a temporary
// asset folder instead and also checks how a faulty controller is reported.
constexpr double kFrame = 0.05;

struct ShippedAssets : ::testing::Test {
  // Rooted at the real asset folder and built anew for each test, so controller paths reach the
  // shipped files and recorded event times count from the start of that test.
  AnimWorld w{VL_TEST_ASSETS};
};

TEST_F(ShippedAssets, TheSceneTransitionFadesInACoverAndEndsTheClosingWithOnAnimationOver) {
  Object* transition = w.scene.createObject("SceneTransition");
  Object* cover = w.scene.createObject("Cover", transition);
  // Inactive and transparent at first, so any later activity or opacity must come from the clips.
  cover->setActive(false);
  auto* image = cover->addComponent<TestImage>();
  image->color = {0, 0, 0, 0};
  auto* rec = transition->addComponent<EventRecorder>();
  Animator* a = w.animatorOn(transition, "animations/SceneTransition.animator.json");

  w.frames(4, kFrame);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(cover->activeSelf()) << "the first scene of a run opens without the cover";

  a->setTrigger("sceneClosing");
  // Five frames are 0.25 s, half of the closing, so the alpha going from 0 to 1 stands at 0.5;
  // five more complete it.
  w.frames(5, kFrame);
  EXPECT_TRUE(cover->activeInHierarchy());
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(rec->count("OnAnimationOver"), 0);
  w.frames(5, kFrame);
  EXPECT_NEAR(image->color.a, 1.f, 1e-4f);
  // Half a second past the end, long enough to notice an event that repeats after the clip has
  // finished.
  w.frames(10, kFrame);
  EXPECT_EQ(rec->count("OnAnimationOver"), 1) << "once, at the end of the 0.5 s closing";
  // The four idle frames before the trigger account for the 0.2; the tolerance is one frame plus a
  // little rounding.
  EXPECT_NEAR(rec->calls[0].at, 0.2 + 0.5, 0.051);

  // The next scene's transition opens over the same cover.
  a->play("Idle");
  a->setTrigger("sceneOpening");
  w.frames(1, kFrame);
  EXPECT_EQ(a->currentStateName(), "Opening");
  EXPECT_TRUE(cover->activeInHierarchy());
  w.frames(10, kFrame);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_NEAR(image->color.a, 0.f, 1e-4f);
  w.frames(1, kFrame);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The count is unchanged because the opening raises no such event.
  EXPECT_EQ(rec->count("OnAnimationOver"), 1);
}

TEST_F(ShippedAssets, ThePlayerModelFollowsItsFiveBooleans) {
  Object* model = w.scene.createObject("Model");
  Animator* a = w.animatorOn(model, "animations/Player.animator.json");
  auto* setter = model->addComponent<ParamSetter>();
  setter->animator = a;
  struct Step {
    std::vector<std::pair<std::string, bool>> set;
    const char* state;
  };
  // Parameters keep their values between rows, so a row lists only changes. Leaving Crouch shows
  // Idle for one frame although inputRun is still true, and the row without changes then reaches
  // Run. Die outlasts the clearing of the other booleans and ends only with isDie.
  const Step steps[] = {
      {{}, "Idle"},
      {{{"inputRun", true}}, "Run"},
      {{{"animCrouch", true}}, "Crouch"},
      {{{"animCrouch", false}}, "Idle"},
      {{}, "Run"},
      {{{"inputJump", true}}, "Jump"},
      {{{"isFalling", true}}, "Fall"},
      {{{"isDie", true}}, "Die"},
      {{{"isFalling", false}, {"inputJump", false}, {"inputRun", false}}, "Die"},
      {{{"isDie", false}}, "Idle"},
  };
  for (const Step& s : steps) {
    setter->bools = s.set;
    w.frames(1, kFrame);
    EXPECT_EQ(a->currentStateName(), s.state) << "after setting " << (s.set.empty() ? "nothing" : s.set[0].first);
  }
  a->setBool("isDie", true);
  w.frames(12, kFrame);
  EXPECT_NEAR(model->localEulerAngles().x, 90, 1e-3f) << "the model has fallen over";
  a->setBool("isDie", false);
  w.frames(1, kFrame);
  EXPECT_NEAR(model->localEulerAngles().x, 0, 1e-3f) << "the idle clip sets the rest pose again";
  EXPECT_NEAR(model->localPosition().y, 0, 1e-6f);
}

TEST_F(ShippedAssets, TheHammerStrikesWithHammerBumpOncePerSwing) {
  Object* hammer = w.scene.createObject("Hammer");
  auto* rec = hammer->addComponent<EventRecorder>();
  w.animatorOn(hammer, "animations/Hammer.animator.json");
  // 19 frames end at 0.95 s, just before the first strike, and two more pass it at 1.05 s. The 80
  // after that end at 5.05 s, just past the third.
  w.frames(19, kFrame);
  EXPECT_EQ(rec->count("HammerBump"), 0);
  w.frames(2, kFrame);
  EXPECT_EQ(rec->count("HammerBump"), 1);
  EXPECT_NEAR(hammer->localEulerAngles().z, 85.5f, 0.01f) << "swinging back from the strike";
  w.frames(80, kFrame);
  EXPECT_EQ(rec->count("HammerBump"), 3) << "strikes at 1, 3 and 5 s";
}

TEST(AnimationSceneFiles, ScenesNameStateMachinesAndReportTheirErrorsInPlace) {
  registerTestTypes();
  TempAssets dir;
  // A copy, because a broken controller is written next to the shipped ones below.
  std::filesystem::copy(std::filesystem::path(VL_TEST_ASSETS) / "animations", dir.root() / "animations",
                        std::filesystem::copy_options::recursive);
  dir.write("scenes/ok.json", R"({"objects": [
      {"name": "SceneTransition", "components": {
         "Animator": {"controller": "animations/SceneTransition.animator.json", "unscaledTime": true},
         "EventRecorder": {}},
       "children": [{"name": "Cover", "active": false, "components": {"Image": {}}}]}]})");
  // The condition names isDei while the declared parameter is isDie. Die is the third state, so
  // the zero-based path in the expected message starts with states[2].
  dir.write("animations/Broken.animator.json", R"({"parameters": [{"name": "isDie", "type": "bool"}],
      "states": [{"name": "Idle"}, {"name": "Run"},
                 {"name": "Die", "transitions": [{"to": "Idle", "conditions": [{"parameter": "isDei", "is": false}]}]}]})");
  dir.write("scenes/bad.json", R"({"objects": [
      {"name": "Model", "components": {"Animator": {"controller": "animations/Broken.animator.json"}}}]})");

  AnimWorld w(dir.root());
  SceneLoad ok = loadSceneInto(w.scene, "scenes/ok.json");
  ASSERT_TRUE(ok) << ok.errors.front();
  Object* transition = w.scene.findPath("/SceneTransition");
  auto* a = transition->getComponent<Animator>();
  ASSERT_TRUE(a->controller);
  // Scaled time now stands still, so only the animator's unscaledTime setting lets the 12 frames,
  // 0.6 s, carry it through the 0.5 s closing.
  w.time.setTimeScale(0);
  a->setTrigger("sceneClosing");
  w.frames(12, kFrame);
  EXPECT_EQ(transition->getComponent<EventRecorder>()->count("OnAnimationOver"), 1)
      << "the transition plays in real time while the game is paused";

  SceneLoad bad = loadSceneInto(w.scene, "scenes/bad.json");
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_THAT(bad.errors[0],
              HasSubstr("assets/scenes/bad.json: /Model Animator.controller: "
                        "assets/animations/Broken.animator.json: states[2].transitions[0].conditions[0]: "
                        "unknown parameter \"isDei\""));
}

}  // namespace
}  // namespace vl::test
