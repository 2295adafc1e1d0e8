/*
 * Drives a SceneManager over a fake in-memory source, so loads, failures and scene swaps can be
 * checked without real scene files. The source hands out a prepared name, which is then built into
 * a scene holding one object with a counting component. Immediate and background loads take effect
 * in poll(), between frames, while loadNow swaps at once. Failures reach the test through an error
 * callback that collects their messages.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace vl {
namespace {

// Shared by all tests in the process and not reset by the fixture, so a test that reads it must
// set it to 0 first.
int gDestroyed = 0;

class Marker : public Component {
 public:
  void onDestroy() override { ++gDestroyed; }
};

// Static initialisation runs this before main, so the component type is registered before a test
// builds a scene.
struct Registered {
  Registered() { TypeRegistry::instance().add<Marker>("SceneManagerTestMarker"); }
} registered;

// Scenes "A" and "B", each one object named after its scene with a Marker.
class FakeSource : public SceneSource {
 public:
  std::vector<std::string> names() const override { return {"A", "B", "lvl002 (1_hard)"}; }
  // Atomic because a background load may raise it while the test goes on with its frames.
  std::atomic<int> prepares{0};
  std::shared_ptr<const void> prepare(const std::string& name, std::string& error) override {
    ++prepares;
    // This name is in names() yet fails to read, which tells a listed but broken scene from an
    // unknown one.
    if (name == "lvl002 (1_hard)") {
      error = "scenes/broken.json: JSON syntax error";
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::make_shared<std::string>(name);
  }
  void build(const std::shared_ptr<const void>& prepared, Scene& scene) override {
    scene.beginBuild();
    // The pointer has lost its type, so this cast must match the std::string that prepare() made.
    Object* o = scene.createObject(*static_cast<const std::string*>(prepared.get()));
    o->addComponent<Marker>();
    scene.endBuild({o});
  }
};

// The manager is declared last: its callbacks use the members above, which are therefore built
// before it and destroyed after it.
struct Fixture : ::testing::Test {
  Time time;
  Log log;
  Assets assets;
  FakeSource source;
  std::vector<std::string> errors;
  SceneManager manager{source,
                       [this](const std::string& n) {
                         return std::make_unique<Scene>(SceneContext{time, log, assets}, n);
                       },
                       [this](const std::string& e) { errors.push_back(e); }};
  Fixture() { log.setEcho(false); }
};

using SceneManagerTest = Fixture;

// A scene read ahead is the one loadNow builds, read once; read ahead under
// another name it is read again; a scene that cannot be read says so at loadNow.
TEST_F(SceneManagerTest, SceneReadAheadIsWhatLoadNowBuilds) {
  manager.prepareAhead("B");
  ASSERT_TRUE(manager.loadNow("B"));
  EXPECT_EQ(manager.current()->name(), "B");
  EXPECT_NE(manager.current()->findPath("/B"), nullptr);
  EXPECT_EQ(source.prepares, 1);

  manager.prepareAhead("A");
  ASSERT_TRUE(manager.loadNow("B"));
  EXPECT_NE(manager.current()->findPath("/B"), nullptr);
  // One read from before, one for the unused "A" and one for "B" make 3.
  EXPECT_EQ(source.prepares, 3);

  manager.prepareAhead("lvl002 (1_hard)");
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(manager.loadNow("lvl002 (1_hard)"));
  EXPECT_EQ(errors, std::vector<std::string>{"scenes/broken.json: JSON syntax error"});
  EXPECT_EQ(manager.current()->name(), "B");
}

TEST_F(SceneManagerTest, HeldBackgroundLoadReplacesOnlyOnceReleased) {
  ASSERT_TRUE(manager.loadNow("A"));
  gDestroyed = 0;
  auto load = manager.loadSceneAsync("B");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  // Frames go on while the load runs and while it is held.
  for (int i = 0; i < 200 && !load->isDone(); ++i) {
    EXPECT_FALSE(manager.poll());
    manager.current()->runFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->isDone());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(manager.poll());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(manager.current()->name(), "A");
  EXPECT_EQ(gDestroyed, 0);

  load->allowSceneActivation = true;
  EXPECT_TRUE(manager.poll());
  EXPECT_EQ(manager.current()->name(), "B");
  EXPECT_NE(manager.current()->findPath("/B"), nullptr);
  EXPECT_EQ(gDestroyed, 1);  // the old scene ended properly
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
}

TEST_F(SceneManagerTest, ImmediateLoadsHappenBetweenFramesByNameOrIndex) {
  ASSERT_TRUE(manager.loadNow("A"));
  EXPECT_TRUE(manager.loadScene(1));
  EXPECT_EQ(manager.current()->name(), "A");  // not in the middle of a frame
  EXPECT_TRUE(manager.poll());
  EXPECT_EQ(manager.current()->name(), "B");
}

TEST_F(SceneManagerTest, BadNamesAndFailedLoadsKeepTheCurrentScene) {
  ASSERT_TRUE(manager.loadNow("A"));
  // The closing bracket is missing, so this name is not in the list; line for line it differs from
  // the broken scene loaded below.
  EXPECT_FALSE(manager.loadScene("lvl002 (1_hard"));
  EXPECT_FALSE(manager.loadScene(7));
  EXPECT_EQ(manager.loadSceneAsync("Nope"), nullptr);
  EXPECT_FALSE(manager.loadNow("lvl002 (1_hard)"));
  EXPECT_EQ(manager.current()->name(), "A");
  // Four failed calls give four messages; errors[2] is the one for "Nope".
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "there is no scene named \"lvl002 (1_hard\" in the scene list");
  EXPECT_EQ(errors[1], "there is no scene at index 7 of the scene list (3 scenes)");
  EXPECT_EQ(errors[3], "scenes/broken.json: JSON syntax error");
}

}  // namespace
}  // namespace vl
