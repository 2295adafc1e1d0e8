// Copies of templates made while a scene runs, as spawners make them: woken
// and enabled at once, started before their first frame call, in the physics
// world for the next query and step, and ended with the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {
namespace {

using test::TempAssets;

std::vector<std::string> calls;

// Records its lifecycle calls, tagged with its object's name.
class CopyRecorder : public Component {
 public:
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    if (!updated_) note("update");
    updated_ = true;
  }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* what) { calls.push_back(object().name() + " " + what); }
  bool updated_ = false;
};

// Copies its template once, in its first frame call, and casts a ray down
// through the copy at once.
class CopyMaker : public Component {
 public:
  Asset<Template> prefab;
  bool rayHitCopy = false;
  void update() override {
    if (made_) return;
    made_ = true;
    calls.push_back("copying");
    Object* copy = instantiate(scene(), *prefab, {0, 5, 0}, identityQuat());
    calls.push_back("copied");
    auto hit = scene().system<PhysicsSystem>().raycast({0, 10, 0}, {0, -1, 0}, 20.f);
    rayHitCopy = hit && &hit->collider->object() == copy;
  }
  static void reflect(TypeBuilder<CopyMaker>& t) { t.field("prefab", &CopyMaker::prefab); }

 private:
  bool made_ = false;
};

TEST(TemplateCopy, ACopyMadeInAFrameWakesAtOnceStartsNextAndFallsWithThePhysics) {
  static const bool registered = [] {
    registerPhysics3DComponents();
    TypeRegistry::instance().add<CopyRecorder>("CopyRecorder");
    TypeRegistry::instance().add<CopyMaker>("CopyMaker");
    return true;
  }();
  (void)registered;
  TempAssets files;
  files.write("templates/Crate.json", R"({"name": "Crate", "components": {
      "Rigidbody": {"mass": 2}, "BoxCollider": {"size": [1, 1, 1]}, "CopyRecorder": {}}})");
  files.write("scenes/Copying.json", R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
      {"name": "Maker", "components": {"CopyMaker": {"prefab": "templates/Crate.json"}}}]})");
  calls.clear();
  CopyMaker* maker = nullptr;
  Object* crate = nullptr;
  {
    test::SceneWorld w(files.root());
    SceneLoad load = loadSceneInto(w.scene, "scenes/Copying.json");
    ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
    maker = w.scene.findPath("/Maker")->getComponent<CopyMaker>();
    w.scene.runFrame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"copying", "Crate awake", "Crate onEnable", "copied"}));
    EXPECT_TRUE(maker->rayHitCopy) << "a query right after the copy finds it";
    crate = w.scene.findPath("/Crate");
    ASSERT_NE(crate, nullptr);

    w.scene.runFrame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"copying", "Crate awake", "Crate onEnable", "copied", "Crate start",
                                               "Crate update"}));
    EXPECT_LT(crate->position().y, 5.f) << "the copy's body falls from its first step";
    for (int i = 0; i < 150; ++i) w.scene.runFrame(0.02);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "and comes to rest on the floor";
    calls.clear();
  }
  EXPECT_EQ(calls, std::vector<std::string>{"Crate onDestroy"}) << "the scene's end ends its copies";
}

}  // namespace
}  // namespace vl
