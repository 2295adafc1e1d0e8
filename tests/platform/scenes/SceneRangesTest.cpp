// Field values outside their range: the scene loader names each (file,
// object, component, field, value, range), the game never aborts on them,
// and each becomes the nearest valid value or leaves its component off.

#include <gtest/gtest.h>

#include "SceneTestSupport.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "platform/scenes/SceneList.hpp"

namespace vl {
namespace {

using test::SceneWorld;
using test::TempAssets;

// One field of each kind a range can bound.
class RangeProbe : public Component {
 public:
  // The defaults lie inside the ranges set below, so a case that writes one field gets no problem
  // from the others.
  float share = 0.5f;
  int count = 0;
  Vec3 size{1};
  float scale = 1;
  std::vector<float> weights;
  // Each range() bounds the field named just before it, so the order of the chain matters. An
  // included bound is itself the nearest valid value: 1.5 for share becomes 1. A range above 0 has
  // no nearest value at its open end, so scale names 1 through orElse, while size names none and a
  // bad size leaves the component off.
  static void reflect(TypeBuilder<RangeProbe>& t) {
    t.field("share", &RangeProbe::share)
        .range(Range::between(0, 1))
        .field("count", &RangeProbe::count)
        .range(Range::atLeast(0))
        .field("size", &RangeProbe::size)
        .range(Range::above(0))
        .field("scale", &RangeProbe::scale)
        .range(Range::above(0).orElse(1))
        .field("weights", &RangeProbe::weights)
        .range(Range::between(0, 1));
  }
};

// The constructor of this namespace-scope object does the registering before the tests run, so the
// loader can look up RangeProbe and the physics components by name in each of them.
struct Registered {
  Registered() {
    test::registerTestTypes();
    registerPhysics3DComponents();
    TypeRegistry::instance().add<RangeProbe>("RangeProbe");
  }
} registered;

// Problems name the file with the asset folder in front, while the loader is given
// "scenes/bad.json" relative to that folder.
const std::string kFile = "assets/scenes/bad.json";

// Takes the inside of a components object, without its outer braces, and returns a scene holding
// one object. The tests look that object up as /A, and the closing text ends the components, the
// object, the list and the scene in that order.
std::string oneObject(const std::string& components) {
  return R"({"objects": [{"name": "A", "position": [0, 3, 0], "components": {)" + components + "}}]}";
}

// Parses a scene with one bad field, builds it, then checks the message, the enabled state and the
// values the component received.
TEST(SceneRanges, EachKindOfRangeNamesTheValueAndFitsItOrLeavesTheComponentOff) {
  // One zero among the three numbers of size rejects the whole vector, and the message shows all
  // three. In a list the message points at the entry instead, counted from 0, so the 2 in weights
  // is weights[1].
  const struct {
    std::string fields;
    std::string problem;  // after "<file>: /A RangeProbe."
    bool on;              // the component stays on
  } cases[] = {
      {R"("share": 1.5)", "share: expected a number from 0 to 1, got 1.5 (the game uses 1)", true},
      {R"("share": -0.25)", "share: expected a number from 0 to 1, got -0.25 (the game uses 0)", true},
      {R"("count": -3)", "count: expected a whole number of 0 or more, got -3 (the game uses 0)", true},
      {R"("size": [2, 0, 1])", "size: expected numbers above 0, got [2,0,1] (the game leaves the RangeProbe off)",
       false},
      {R"("scale": -2)", "scale: expected a number above 0, got -2 (the game uses 1)", true},
      {R"("weights": [0.5, 2, -1])", "weights[1]: expected a number from 0 to 1, got 2 (the game uses 1)", true},
  };
  // A fresh folder and world for each case keep one case's log lines from satisfying the next.
  for (const auto& c : cases) {
    TempAssets dir;
    dir.write("scenes/bad.json", oneObject(R"("RangeProbe": {)" + c.fields + "}"));
    SceneWorld w(dir.root());
    SceneParse parsed = parseSceneFile(w.assets, "scenes/bad.json");
    ASSERT_TRUE(parsed) << ::testing::PrintToString(parsed.errors);
    // This has to stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_FALSE(parsed.scene->problems.empty()) << c.fields;
    EXPECT_EQ(parsed.scene->problems.front(), kFile + ": /A RangeProbe." + c.problem);
    // Parsing collects the problems in the parsed scene; building is what the log check below
    // relies on. The component exists even when it is left off, so getComponent still finds it.
    buildScene(*parsed.scene, w.scene);
    auto* probe = w.scene.findPath("/A")->getComponent<RangeProbe>();
    EXPECT_EQ(probe->enabled(), c.on) << c.fields;
    EXPECT_TRUE(w.log.contains(kFile + ": /A RangeProbe." + c.problem)) << "building logs it";
    // What the component got is always in range.
    EXPECT_GE(probe->share, 0.f);
    EXPECT_LE(probe->share, 1.f);
    EXPECT_GE(probe->count, 0);
    // Holds for the rejected [2,0,1] too: the written value must not reach the component, even
    // though it is off.
    EXPECT_GT(std::min({probe->size.x, probe->size.y, probe->size.z}), 0.f);
    EXPECT_GT(probe->scale, 0.f);
    // The weights case has a second bad entry, -1, which the message check above does not look at.
    // This loop is what proves that it was fitted as well.
    for (float wgt : probe->weights) EXPECT_TRUE(wgt >= 0.f && wgt <= 1.f) << wgt;
  }
}

// The values that aborted the game while its scene was built.
TEST(SceneRanges, PhysicsSizesOfZeroOrBelowNoLongerAbortTheBuild) {
  // One case may expect several problems, listed in the order in which validation must report
  // them.
  const struct {
    std::string components;
    std::vector<std::string> problems;  // after "<file>: /A "
  } cases[] = {
      {R"("BoxCollider": {"size": [0, 1, 1]})",
       {"BoxCollider.size: expected numbers above 0, got [0,1,1] (the game leaves the BoxCollider off)"}},
      {R"("BoxCollider": {"size": [1, -2, 1]})",
       {"BoxCollider.size: expected numbers above 0, got [1,-2,1] (the game leaves the BoxCollider off)"}},
      {R"("SphereCollider": {"radius": 0})",
       {"SphereCollider.radius: expected a number above 0, got 0 (the game leaves the SphereCollider off)"}},
      {R"("CapsuleCollider": {"height": 0})",
       {"CapsuleCollider.height: expected a number above 0, got 0 (the game leaves the CapsuleCollider off)"}},
      {R"("CapsuleCollider": {"radius": -1})",
       {"CapsuleCollider.radius: expected a number above 0, got -1 (the game leaves the CapsuleCollider off)"}},
      {R"("CharacterController": {"radius": 0, "height": 0})",
       {"CharacterController.radius: expected a number above 0, got 0 (the game leaves the CharacterController off)",
        "CharacterController.height: expected a number above 0, got 0 (the game leaves the CharacterController off)"}},
      {R"("CharacterController": {"stepOffset": -1, "skinWidth": -0.1, "slopeLimit": 120})",
       {"CharacterController.stepOffset: expected a number of 0 or more, got -1 (the game uses 0)",
        "CharacterController.skinWidth: expected a number of 0 or more, got -0.1 (the game uses 0)",
        "CharacterController.slopeLimit: expected a number from 0 to 90, got 120 (the game uses 90)"}},
      {R"("Rigidbody": {"mass": 0, "drag": -1}, "SphereCollider": {"layer": 40})",
       {"Rigidbody.mass: expected a number above 0, got 0 (the game uses 1)",
        "Rigidbody.drag: expected a number of 0 or more, got -1 (the game uses 0)",
        "SphereCollider.layer: expected a whole number from 0 to 31, got 40 (the game uses 31)"}},
  };
  // Each case takes the same bad file through validation, loading and stepping.
  for (const auto& c : cases) {
    TempAssets dir;
    // Validation starts from the scene list, so the bad scene must be entered there to be found.
    dir.write("scenes/scenes.json", R"([{"name": "Bad", "file": "scenes/bad.json"}])");
    dir.write("scenes/bad.json", oneObject(c.components));
    SceneWorld w(dir.root());
    std::vector<std::string> expected;
    for (const std::string& p : c.problems) expected.push_back(kFile + ": /A " + p);
    SceneListLoad list = SceneList::load(w.assets);
    ASSERT_TRUE(list);
    // Comparing whole vectors also fails on an extra problem or a changed order, not just on a
    // missing one.
    EXPECT_EQ(validateAll(list.list, w.assets), expected) << "--validate names them";
    SceneLoad load = loadSceneInto(w.scene, "scenes/bad.json");
    ASSERT_TRUE(load) << c.components;
    // Twenty steps of 0.02 s make 0.4 s, so the physics also runs with the fitted values.
    for (int i = 0; i < 20; ++i) w.scene.runFrame(0.02);  // built and stepped: no abort
    // One line in total, although the file was validated, loaded and then stepped for 20 frames.
    for (const std::string& line : expected) EXPECT_EQ(w.log.count(line), 1) << line;
    Object* a = w.scene.findPath("/A");
    // The checks depend on the component because a case holds just the ones it is about.
    if (auto* cc = a->getComponent<CharacterController>()) {
      EXPECT_GE(cc->stepOffset, 0.f);
      EXPECT_GE(cc->skinWidth, 0.f);
      if (!cc->enabled()) {
        EXPECT_EQ(cc->height, 2.f) << "left off, at its default";
      }
      // For the case with radius and height 0 this is the first time the controller is on. It gets
      // a valid collider because the component kept usable sizes instead of the zeros from the
      // file.
      cc->setEnabled(true);  // enabled by code afterwards, it makes a sound capsule
      EXPECT_TRUE(cc->colliderId().valid()) << c.components;
    }
    if (auto* body = a->getComponent<Rigidbody>()) {
      // The one Rigidbody case writes mass 0, which its range replaces with 1.
      EXPECT_EQ(body->mass, 1.f);
    }
  }
}

// A value written in a template is reported under the template's file and path, an override under
// the scene's. Here share 3 belongs to /Crate, and count -1 belongs to /C1/Lid.
TEST(SceneRanges, TemplatesAndOverridesAreCheckedWhereTheValueIsWritten) {
  TempAssets dir;
  dir.write("templates/Crate.json", R"({"name": "Crate", "components": {"RangeProbe": {"share": 3}},
      "children": [{"name": "Lid", "components": {"RangeProbe": {}}}]})");
  dir.write("scenes/bad.json", R"({"objects": [
      {"template": "templates/Crate.json", "name": "C1", "overrides": {"Lid": {"RangeProbe": {"count": -1}}}},
      {"template": "templates/Crate.json", "name": "C2"}]})");
  SceneWorld w(dir.root());
  SceneParse parsed = parseSceneFile(w.assets, "scenes/bad.json");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed.scene->problems,
            (std::vector<std::string>{
                "assets/templates/Crate.json: /Crate RangeProbe.share: expected a number from 0 to 1, got 3 (the game "
                "uses 1)",
                kFile + ": /C1/Lid RangeProbe.count: expected a whole number of 0 or more, got -1 (the game uses 0)"}))
      << "the template's line once, though placed twice";

  // A copy made while the scene runs tells the template's problems once.
  std::string why;
  Asset<Template> crate = w.assets.load<Template>("templates/Crate.json", why);
  ASSERT_TRUE(crate) << why;
  // The parsed scene is never built here, so these two calls make the /Crate objects looked up
  // below.
  instantiate(w.scene, *crate, {0, 0, 0}, identityQuat());
  instantiate(w.scene, *crate, {2, 0, 0}, identityQuat());
  EXPECT_EQ(w.log.count("assets/templates/Crate.json: /Crate RangeProbe.share: expected a number from 0 to 1, got 3 "
                        "(the game uses 1)"),
            1);
  EXPECT_FLOAT_EQ(w.scene.findPath("/Crate")->getComponent<RangeProbe>()->share, 1.f);
}

}  // namespace
}  // namespace vl
