/*
 * Tests the ordered list of scenes and the check that runs over all of them. Each test writes a
 * list and its files to a temporary asset folder and loads the list, which gives either all
 * entries or only errors. Lookups go by position or by exact name. validateAll then takes a loaded
 * list and returns the messages for its scenes, including required fields left empty and the
 * components' own checks, and also covers template files that no scene places.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.hpp"
#include "platform/scenes/SceneList.hpp"

namespace vl {
namespace {

using test::SceneWorld;
using test::TempAssets;

// The file that load() reads when it is given no path, in the form error messages use.
const std::string kList = "assets/scenes/scenes.json";

TEST(SceneList, KeepsBuildOrderAndExactNames) {
  TempAssets dir;
  // The delimiter j is needed because the name "lvl002 (1_hard)" contains a parenthesis followed
  // by a quote, which would end a plain raw string early. Two entries share menu.json: names must
  // be unique, files need not be.
  dir.write("scenes/scenes.json", R"j([
    {"name": "MainMenu", "file": "scenes/menu.json"},
    {"name": "lvl002 (1_hard)", "file": "scenes/hard.json"},
    {"name": "lvl002", "file": "scenes/menu.json"}
  ])j");
  dir.write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
  dir.write("scenes/hard.json", R"({"objects": [{"name": "Hard"}]})");
  SceneWorld w(dir.root());
  SceneListLoad load = SceneList::load(w.assets);
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  const SceneList& list = load.list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(0)->name, "MainMenu");
  // With three entries the last index is 2, so 3 is just past the end and gives null instead of
  // failing.
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_EQ(list.indexOf("lvl002 (1_hard)"), 1);
  ASSERT_TRUE(list.find("lvl002 (1_hard)"));
  EXPECT_EQ(list.find("lvl002 (1_hard)")->file, "scenes/hard.json");
  // A trailing space or a different case is enough to miss, since names are neither trimmed nor
  // folded.
  EXPECT_EQ(list.find("lvl002 (1_hard) "), nullptr);
  EXPECT_EQ(list.find("mainmenu"), nullptr);

  SceneParse hard = parseSceneByName(list, "lvl002 (1_hard)", w.assets);
  ASSERT_TRUE(hard);
  // The root's name shows which file was read: Hard is found only in hard.json.
  EXPECT_EQ(hard.scene->nodes.front().name, "Hard");

  // An unknown name comes back as a failed parse whose message lists the known names in list
  // order, so a caller handles it like any other bad scene.
  SceneParse missing = parseSceneByName(list, "lvl002 (1_Hard)", w.assets);
  EXPECT_FALSE(missing);
  EXPECT_EQ(
      missing.errors,
      (std::vector<std::string>{kList + ": no scene named \"lvl002 (1_Hard)\" in the scene list (names are exact; it "
                                        "has \"MainMenu\", \"lvl002 (1_hard)\", \"lvl002\")"}));
}

TEST(SceneList, BadListsGetEveryErrorAndNoEntries) {
  TempAssets dir;
  // One mistake per entry, apart from the fifth, which has two and must report both. The first
  // entry is correct.
  dir.write("scenes/scenes.json", R"([
    {"name": "A", "file": "scenes/a.json"},
    {"name": "A", "file": "scenes/a.json"},
    {"name": "", "file": "scenes/a.json"},
    {"name": "B", "file": "scenes/missing.json"},
    {"name": "C", "file": "../c.json", "order": 1},
    "D"
  ])");
  // Exists so that the second and third entries fail for their names alone.
  dir.write("scenes/a.json", R"({"objects": []})");
  SceneWorld w(dir.root());
  SceneListLoad load = SceneList::load(w.assets);
  EXPECT_FALSE(load);
  // One bad entry empties the whole list; even the correct first one is dropped.
  EXPECT_EQ(load.list.size(), 0u);
  EXPECT_EQ(load.errors, (std::vector<std::string>{
                             kList + ": [1]: the name \"A\" is already used by [0]",
                             kList + ": [2] name: expected a non-empty string, got \"\"",
                             kList + ": [3] file: scene file \"scenes/missing.json\" does not exist",
                             kList + ": [4]: unknown key \"order\" (a scene entry has name and file)",
                             kList + ": [4] file: asset path \"../c.json\" climbs out with \"..\"",
                             kList + ": [5]: expected {\"name\": ..., \"file\": ...}, got \"D\"",
                         }));

  // With another path given, the message names that path and not the default.
  SceneListLoad none = SceneList::load(w.assets, "scenes/other.json");
  EXPECT_EQ(none.errors, (std::vector<std::string>{"assets/scenes/other.json: the scene list does not exist"}));
}

TEST(SceneList, ValidateAllReportsEveryListedSceneAndEveryTemplateOnce) {
  TempAssets dir;
  dir.write("scenes/scenes.json", R"([
    {"name": "Good", "file": "scenes/good.json"},
    {"name": "Bad", "file": "scenes/bad.json"},
    {"name": "AlsoBad", "file": "scenes/bad2.json"}
  ])");
  dir.write("scenes/good.json", R"({"objects": [{"template": "templates/Fine.json"}]})");
  dir.write("scenes/bad.json", R"({"objects": [{"template": "templates/Broken.json", "name": "P"}]})");
  dir.write("scenes/bad2.json", R"({"objects": [{"name": "Q", "components": {"TestLight": {"intensity": true}}}]})");
  dir.write("templates/Fine.json", R"({"name": "Fine"})");
  dir.write("templates/Broken.json", R"({"name": "Broken", "components": {"TestCamera": {"fov": "wide"}}})");
  // Placed by no scene and kept in a subfolder, so it is found only if template folders are
  // searched to the bottom.
  dir.write("templates/sub/Unused.json", R"({"name": "Unused", "tag": false})");
  SceneWorld w(dir.root());
  SceneListLoad load = SceneList::load(w.assets);
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  // Broken.json is reported when the bad scene places it and is not repeated when the templates
  // are gone through. Scenes come in list order, with a template's own errors ahead of the scene
  // that uses it, and the unplaced template comes last.
  EXPECT_EQ(validateAll(load.list, w.assets),
            (std::vector<std::string>{
                "assets/templates/Broken.json: /Broken TestCamera.fov: expected a number, got \"wide\"",
                "assets/scenes/bad.json: /P: template \"templates/Broken.json\" has errors",
                "assets/scenes/bad2.json: /Q TestLight.intensity: expected a number, got true",
                "assets/templates/sub/Unused.json: /Unused tag: expected a string, got false",
            }));
}

TEST(SceneList, ValidateAllNamesRequiredFieldsLeftEmptyWithoutStoppingTheLoad) {
  TempAssets dir;
  dir.write("scenes/scenes.json", R"([{"name": "Guards", "file": "scenes/guards.json"}])");
  // Gives the guards a clip that exists, so that a clip error can only mean the field was left
  // empty.
  dir.write("sounds/beep.txt", "beep");
  // Complete, empty, null in places, and one filled in by its placement.
  dir.write("scenes/guards.json", R"({"objects": [
    {"name": "Post", "id": "post", "components": {"TestCamera": {}}},
    {"name": "Good", "components": {"TestCamera": {}, "TestGuard": {"target": "#post",
      "camera": {"object": "#post", "component": "TestCamera"}, "clip": "sounds/beep.txt", "waypoints": ["#post"]}}},
    {"name": "Empty", "components": {"TestGuard": {}}},
    {"name": "Holes", "components": {"TestCamera": {}, "TestGuard": {"target": null, "camera": null, "clip": null,
      "waypoints": ["#post", null]}}},
    {"template": "templates/Guard.json", "name": "Placed", "overrides": {"": {"TestGuard": {"target": "#post"}}}}
  ]})");
  // Leaves out target, which the placement supplies; the override key "" stands for the template's
  // root object. The path "/Guard" still leads to this root although the scene renames it to
  // Placed.
  dir.write("templates/Guard.json", R"({"name": "Guard", "components": {"TestCamera": {},
    "TestGuard": {"clip": "sounds/beep.txt", "waypoints": ["/Guard"],
                  "camera": {"object": "/Guard", "component": "TestCamera"}}}})");
  // Its guard is empty too, yet no message is expected for it, because required fields are checked
  // on scenes and not on a template that is never placed.
  dir.write("templates/Unplaced.json", R"({"name": "Unplaced", "components": {"TestGuard": {}}})");
  SceneWorld w(dir.root());
  SceneListLoad load = SceneList::load(w.assets);
  // The list loads without errors: empty required fields come to light only in validateAll.
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  const std::string f = "assets/scenes/guards.json: ";
  // Empty lacks the camera component and all four fields, so it gets five messages. Holes has the
  // camera component and gets four: a null field reads the same as an absent one, but a null
  // inside a list is named by its index. Post, Good and Placed are complete and do not appear.
  EXPECT_EQ(validateAll(load.list, w.assets),
            (std::vector<std::string>{
                f + "/Empty TestGuard: needs a TestCamera component on the same object",
                f + "/Empty TestGuard.target: is required: give it an object (\"#id\" or \"/Path\")",
                f + "/Empty TestGuard.camera: is required: give it a component ({\"object\": \"#id\", \"component\": "
                    "\"Type\"})",
                f + "/Empty TestGuard.clip: is required: give it a clip (a path under the asset folder)",
                f + "/Empty TestGuard.waypoints: is required: give it at least one item",
                f + "/Holes TestGuard.target: is required: give it an object (\"#id\" or \"/Path\")",
                f + "/Holes TestGuard.camera: is required: give it a component ({\"object\": \"#id\", \"component\": "
                    "\"Type\"})",
                f + "/Holes TestGuard.clip: is required: give it a clip (a path under the asset folder)",
                f + "/Holes TestGuard.waypoints: item [1] is null: every item must name an object",
            }));
  // The scene still loads: the components cope with what is missing.
  EXPECT_TRUE(parseSceneFile(w.assets, "scenes/guards.json"));
}

// A component whose target is needed only while it aims: a rule a required
// field cannot say, so the type checks it itself.
class Aimer : public Component {
 public:
  // Off by default, so an Aimer with no values in its file passes the check without a target.
  bool aims = false;
  Ref<Object> target;
  static void reflect(TypeBuilder<Aimer>& t) {
    // The check is registered with the fields. Its pointer is taken inside the class, which is why
    // the method can stay private.
    t.field("aims", &Aimer::aims).field("target", &Aimer::target).check(&Aimer::checkValues);
  }

 private:
  // Adds a problem to the list instead of stopping, and leaves the list alone if all is well. The
  // first part names the field and the second is the text; the object's path and the type name are
  // put in front by the validation, as the expected messages below show.
  void checkValues(std::vector<FieldProblem>& out) const {
    if (aims && !target) out.push_back({"target", "not set; it aims at this object (set one, or clear aims)"});
  }
};

// The checks run on each scene as built (templates placed, overrides
// applied), not on template files alone, where the placing scene may still
// set the value.
TEST(SceneList, ValidateAllRunsTheComponentTypesOwnChecksOnEachScene) {
  // Keeps the type from being added twice if the test is run repeatedly in one process.
  static const bool registered = [] {
    TypeRegistry::instance().add<Aimer>("Aimer");
    return true;
  }();
  (void)registered;
  TempAssets dir;
  dir.write("scenes/scenes.json", R"([{"name": "Aiming", "file": "scenes/aiming.json"}])");
  // Aims without a target, so it would fail if the template were judged by itself.
  dir.write("templates/Turret.json", R"({"name": "Turret", "components": {"Aimer": {"aims": true}}})");
  // Covers both sides of the rule. Idle does not aim, Set has its target, and Placed gets one from
  // its override, so these three pass. Unset and Bare aim at nothing and fail, one as a nested
  // child and the other through the template.
  dir.write("scenes/aiming.json", R"({"objects": [
    {"name": "Mark", "id": "mark"},
    {"name": "Idle", "components": {"Aimer": {}}},
    {"name": "Set", "components": {"Aimer": {"aims": true, "target": "#mark"}}},
    {"name": "Pad", "children": [{"name": "Unset", "components": {"Aimer": {"aims": true}}}]},
    {"template": "templates/Turret.json", "name": "Placed", "overrides": {"": {"Aimer": {"target": "#mark"}}}},
    {"template": "templates/Turret.json", "name": "Bare"}
  ]})");
  SceneWorld w(dir.root());
  SceneListLoad load = SceneList::load(w.assets);
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  // Starts with a space because it is appended directly to the object's path.
  const std::string why = " Aimer.target: not set; it aims at this object (set one, or clear aims)";
  EXPECT_EQ(validateAll(load.list, w.assets), (std::vector<std::string>{"assets/scenes/aiming.json: /Pad/Unset" + why,
                                                                        "assets/scenes/aiming.json: /Bare" + why}));
}

}  // namespace
}  // namespace vl
