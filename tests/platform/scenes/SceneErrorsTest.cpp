/*
 * Feeds broken scene and template files to the parser and compares the full list of messages, text
 * and order included. A table holds one entry per mistake; for each, the parameterised test writes
 * the files into a fresh asset folder, parses the scene and expects the listed errors and no
 * others. Small helpers build the JSON that would be tedious to write out, such as deep chains of
 * objects or templates. The last test loads a file with several mistakes into a live scene and
 * checks that they are all listed and that nothing was created.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.hpp"

namespace vl {
namespace {

using test::SceneWorld;
using test::TempAssets;

// One row of the table: the files to write, the scene to parse and the messages it must produce.
// Members are filled by position in braces, so their order here matters to the rows below.
struct BadFile {
  const char* name;
  // Maps a path to its text. A key that starts with "@link " makes a symbolic link instead, and
  // the text is then the link's target.
  std::map<std::string, std::string> files;  // written under the asset folder
  std::vector<std::string> errors;           // exactly these, in this order
  // Comes last so that most rows can leave it out; only the linked scene and the missing scene
  // name another file.
  std::string scene = "scenes/bad.json";
};

// GoogleTest finds this overload by argument lookup and prints the short name for a failing row,
// instead of a dump of the object.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

// Wraps component JSON in a scene with a single root, so errors in it are reported at /A.
std::string oneObject(const std::string& components) {
  return R"({"objects": [{"name": "A", "components": {)" + components + "}}]}";
}

// Objects P1 … Pn, each the only child of the one before; `inner` goes under Pn.
std::string chain(const std::string& prefix, int levels, const std::string& inner = "") {
  // Opens all levels, puts `inner` in the deepest children list, then closes as many. For "L" and
  // 2 the result is {"name": "L1", "children": [{"name": "L2", "children": []}]}. No commas are
  // needed, since each list holds at most one chained child.
  std::string s;
  for (int i = 1; i <= levels; ++i) s += R"({"name": ")" + prefix + std::to_string(i) + R"(", "children": [)";
  s += inner;
  for (int i = 1; i <= levels; ++i) s += "]}";
  return s;
}

// The path of the deepest object that chain() makes: "L" and 2 give "/L1/L2".
std::string chainPath(const std::string& prefix, int levels) {
  std::string p;
  for (int i = 1; i <= levels; ++i) p += "/" + prefix + std::to_string(i);
  return p;
}

// Takes the text of zero or more objects, separated by commas if there are several.
std::string scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

const std::string kBad = "assets/scenes/bad.json";

// Templates T1 … T40, each placing the next; the 32nd may not place the 33rd.
BadFile templateChain() {
  BadFile bad{"TemplatesNestedTooDeep", {}, {}};
  for (int i = 1; i <= 40; ++i) {
    // T40 names a T41 that is never written. No error about a missing file is expected, because
    // the depth limit stops the parser at T32, long before it gets there.
    std::string next = "templates/T" + std::to_string(i + 1) + ".json";
    bad.files["templates/T" + std::to_string(i) + ".json"] =
        R"({"name": "T)" + std::to_string(i) + R"(", "children": [{"template": ")" + next + R"("}]})";
  }
  bad.files["scenes/bad.json"] = scene(R"({"template": "templates/T1.json"})");
  // Errors come from the inside out. T32 refuses to place T33, then each template from T31 up to
  // T1 reports that the one it places has errors, and the scene comes last: 1 + 31 + 1 = 33
  // messages.
  bad.errors.push_back("assets/templates/T32.json: /T32/T33: templates nested deeper than 32 levels");
  for (int i = 31; i >= 1; --i)
    bad.errors.push_back("assets/templates/T" + std::to_string(i) + ".json: /T" + std::to_string(i) + "/T" +
                         std::to_string(i + 1) + ": template \"templates/T" + std::to_string(i + 1) +
                         ".json\" has errors");
  bad.errors.push_back(kBad + ": /T1: template \"templates/T1.json\" has errors");
  return bad;
}

std::vector<BadFile> badFiles() {
  // Positions in the messages are counted from 1. In DuplicateKey the text before the second
  // "speed" is 68 characters long, so the key starts at column 69. The depth limits are tested
  // just past the edge: TemplateMakesTheTreeTooDeep puts 20 template levels under 13 scene levels,
  // which makes 33 against a limit of 32, and the error names the place where the template is put,
  // not the object that is too deep. ObjectsNestedTooDeep has 40 levels but expects a single
  // error, at the 33rd.
  std::vector<BadFile> files = {
      {"JsonSyntaxErrorWithLineAndColumn",
       {{"scenes/bad.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n"}},
       {kBad + ":3:18: JSON syntax error: unexpected '}'; expected string literal"}},
      {"NumberGivenAsString",
       {{"scenes/bad.json", R"({"objects": [{"name": "Lava", "components": {"TestMover": {"speed": "fast"}}}]})"}},
       {kBad + ": /Lava TestMover.speed: expected a number, got \"fast\""}},
      {"IntFieldGivenAFraction",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"count": 2.5})")}},
       {kBad + ": /A TestMover.count: expected a whole number, got 2.5"}},
      {"ListItemOfTheWrongKind",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"weights": [1, "x"]})")}},
       {kBad + ": /A TestMover.weights[1]: expected a number, got \"x\""}},
      {"ColourOutOfRange",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"tint": [1, 2, 0]})")}},
       {kBad +
        ": /A TestMover.tint: expected a colour (an array of 3 or 4 numbers in 0…1, or \"#rrggbb\"), got [1,2,0]"}},
      {"UnknownComponent",
       {{"scenes/bad.json", oneObject(R"("Nope": {})")}},
       {kBad +
        ": /A Nope: unknown component type (no component type of this name is registered: each folder registers its "
        "types in its registration file, such as src/hazards/HazardComponents.cpp, which src/app/Runner.cpp calls)"}},
      {"UnknownField",
       {{"scenes/bad.json", oneObject(R"("TestCamera": {"fvo": 70})")}},
       {kBad + ": /A TestCamera.fvo: unknown field (TestCamera has fov)"}},
      {"ReadOnlyField",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"steps": 3})")}},
       {kBad + ": /A TestMover.steps: is read-only working state; scene files cannot set it"}},
      {"UnknownObjectKey",
       {{"scenes/bad.json", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})"}},
       {kBad + ": /A: unknown key \"positon\" (an object has name, id, tag, active, position, rotation, scale, "
               "components, children)"}},
      {"DuplicateKey",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"speed": 1, "speed": 2})")}},
       {kBad + ":1:69: objects[0].components.TestMover: duplicate key \"speed\" (each key may appear only once in "
               "an object; keep one)"}},
      {"DanglingIdReference",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"target": "#ghost"})")}},
       {kBad + ": /A TestMover.target: no object with id \"ghost\" in this file"}},
      {"DanglingPathReference",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"waypoints": ["/A", "/A/Gone"]})")}},
       {kBad + ": /A TestMover.waypoints[1]: no object at path \"/A/Gone\" in this file"}},
      {"AmbiguousPathReference",
       {{"scenes/bad.json",
         R"({"objects": [{"name": "A", "components": {"TestMover": {"target": "/B"}}}, {"name": "B"}, {"name": "B"}]})"}},
       {kBad + ": /A TestMover.target: path \"/B\" is ambiguous: 2 objects named \"B\" at the root; give one an \"id\" "
               "and refer to it as \"#id\""}},
      {"DuplicateId",
       {{"scenes/bad.json", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})"}},
       {kBad + ": /B: duplicate id \"x\" (already given to /A)"}},
      {"WrongComponentReferenceType",
       {{"scenes/bad.json",
         oneObject(R"("TestLight": {}, "TestMover": {"camera": {"object": "/A", "component": "TestLight"}})")}},
       {kBad + ": /A TestMover.camera: expected a reference to a TestCamera component, got TestLight"}},
      {"ComponentReferenceToAnObjectWithoutIt",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"camera": {"object": "/A", "component": "TestCamera"}})")}},
       {kBad + ": /A TestMover.camera: object /A has no TestCamera component"}},
      {"CyclicTemplate",
       {{"templates/CycleA.json", R"({"name": "CycleA", "children": [{"template": "templates/CycleB.json"}]})"},
        {"templates/CycleB.json", R"({"name": "CycleB", "children": [{"template": "templates/CycleA.json"}]})"},
        {"scenes/bad.json", R"({"objects": [{"template": "templates/CycleA.json"}]})"}},
       {"assets/templates/CycleB.json: /CycleB/CycleA: template cycle: templates/CycleA.json -> "
        "templates/CycleB.json -> templates/CycleA.json",
        "assets/templates/CycleA.json: /CycleA/CycleB: template \"templates/CycleB.json\" has errors",
        kBad + ": /CycleA: template \"templates/CycleA.json\" has errors"}},
      {"TemplatePlacingItself",
       {{"templates/Self.json",
         R"({"name": "Self", "children": [{"template": "templates/Self.json", "name": "Again"}]})"},
        {"scenes/bad.json", R"({"objects": [{"template": "templates/Self.json", "name": "S"}]})"}},
       {"assets/templates/Self.json: /Self/Again: template cycle: templates/Self.json -> templates/Self.json",
        kBad + ": /S: template \"templates/Self.json\" has errors"}},
      {"MissingTemplateFile",
       {{"scenes/bad.json", R"({"objects": [{"template": "templates/Nope.json", "name": "P"}]})"}},
       {kBad + ": /P: template file \"templates/Nope.json\" does not exist"}},
      {"OverrideOfAMissingChild",
       {{"templates/T.json", R"({"name": "T", "children": [{"name": "C"}]})"},
        {"scenes/bad.json", R"({"objects": [{"template": "templates/T.json", "overrides": {"D": {"tag": "x"}}}]})"}},
       {kBad + ": /T overrides: no object \"D\" under /T"}},
      {"OverrideOfAMissingComponent",
       {{"templates/T.json", R"({"name": "T", "children": [{"name": "C"}]})"},
        {"scenes/bad.json",
         R"({"objects": [{"template": "templates/T.json", "overrides": {"C": {"TestCamera": {"fov": 1}}}}]})"}},
       {kBad + ": /T/C TestCamera: the template gives this object no TestCamera component to override"}},
      {"JsonNestedTooDeep",
       // Five levels on the first line; the 129th bracket is the 124th on the second.
       {{"scenes/bad.json", "{\"objects\": [{\"name\": \"A\", \"components\": {\"TestMover\": {\"weights\":\n" +
                                std::string(200, '[') + std::string(200, ']') + "}}}]}"}},
       {kBad + ":2:124: JSON nested deeper than 128 levels of arrays and objects"}},
      {"ObjectsNestedTooDeep",
       {{"scenes/bad.json", scene(chain("L", 40))}},
       {kBad + ": " + chainPath("L", 33) + ": objects nested deeper than 32 levels"}},
      {"TemplateMakesTheTreeTooDeep",
       {{"templates/Deep.json", chain("T", 20)},
        {"scenes/bad.json", scene(chain("L", 13, R"({"template": "templates/Deep.json"})"))}},
       {kBad + ": " + chainPath("L", 13) + "/T1: objects nested deeper than 32 levels (counting the template's)"}},
      {"AssetPathClimbingOut",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"clip": "../secret.clip"})")}},
       {kBad + ": /A TestMover.clip: asset path \"../secret.clip\" climbs out with \"..\""}},
      {"AbsoluteAssetPath",
       {{"scenes/bad.json", oneObject(R"("TestMover": {"clip": "/etc/hostname"})")}},
       {kBad + ": /A TestMover.clip: absolute path \"/etc/hostname\" (asset paths are relative to the asset folder)"}},
      {"SymlinkLeadingOutOfTheAssetFolder",
       {{"@link clips/out.clip", "../../outside.clip"},
        {"scenes/bad.json", oneObject(R"("TestMover": {"clip": "clips/out.clip"})")}},
       {kBad + ": /A TestMover.clip: asset path \"clips/out.clip\" leads outside the asset folder"}},
      {"TemplatePathClimbingOut",
       {{"scenes/bad.json", R"({"objects": [{"template": "../x.json", "name": "X"}]})"}},
       {kBad + ": /X: template: asset path \"../x.json\" climbs out with \"..\""}},
      {"SceneFileLinkedFromOutside",
       {{"@link scenes/linked.json", "../../outside.json"}},
       {"assets/scenes/linked.json: asset path \"scenes/linked.json\" leads outside the asset folder"},
       "scenes/linked.json"},
      {"MissingSceneFile", {}, {"assets/scenes/none.json: the file does not exist"}, "scenes/none.json"},
  };
  // Added apart from the table because its files and errors are made in loops.
  files.push_back(templateChain());
  return files;
}

// Needs no shared state: each row gets its own test, with its own folder and world.
class SceneErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneErrors, FileGetsExactlyItsMessage) {
  const BadFile& bad = GetParam();
  TempAssets dir;
  // Real files beside the asset folder for the links to point at. Because the targets exist, and
  // outside.json is a valid empty scene, a link can be refused only for leading outside, not for a
  // missing or malformed file.
  TempAssets::writeAt(dir.base() / "outside.clip", "secret");
  TempAssets::writeAt(dir.base() / "outside.json", R"({"objects": []})");
  for (const auto& [path, text] : bad.files) {
    // rfind with position 0 matches only at the start of the key, and substr(6) then drops the six
    // characters of "@link ".
    if (path.rfind("@link ", 0) == 0) {
      std::filesystem::path link = dir.root() / path.substr(6);
      // create_symlink does not make missing folders, so the link's parent has to exist first. A
      // relative target is resolved from that folder, which is why the rows climb two levels to
      // leave the asset folder.
      std::filesystem::create_directories(link.parent_path());
      std::filesystem::create_symlink(text, link);
    } else {
      dir.write(path, text);
    }
  }
  SceneWorld w(dir.root());
  // Parsing alone must find these mistakes; no object is built in this test.
  SceneParse parsed = parseSceneFile(w.assets, bad.scene);
  EXPECT_FALSE(parsed);
  // Compares whole vectors, so an extra, missing or reordered message fails as well as a changed
  // one.
  EXPECT_EQ(parsed.errors, bad.errors);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(BadFiles, SceneErrors, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFile, EveryErrorOfAFileIsListedAndNothingIsBuilt) {
  TempAssets dir;
  // Two mistakes share one component, one sits in a component's type and one in a child object. D
  // is correct and shows that good objects are held back too when others in the file fail.
  dir.write("scenes/bad.json", R"({"objects": [
    {"name": "A", "components": {"TestMover": {"speed": "fast", "count": 1.5}}},
    {"name": "B", "components": {"Nope": {}}, "children": [{"name": "C", "tag": 3}]},
    {"name": "D", "components": {"TestCamera": {"fov": 50}}}
  ]})");
  SceneWorld w(dir.root());
  SceneLoad load = loadSceneInto(w.scene, "scenes/bad.json");
  EXPECT_FALSE(load);
  // Messages follow the order of the file: both fields of A, then B, then B's child C. A mistake
  // in one object does not stop the check of the next.
  EXPECT_EQ(load.errors, (std::vector<std::string>{
                             kBad + ": /A TestMover.speed: expected a number, got \"fast\"",
                             kBad + ": /A TestMover.count: expected a whole number, got 1.5",
                             kBad + ": /B Nope: unknown component type (no component type of this name is registered: "
                                    "each folder registers its types in its registration file, such as "
                                    "src/hazards/HazardComponents.cpp, which src/app/Runner.cpp calls)",
                             kBad + ": /B/C tag: expected a string, got 3",
                         }));
  // Looks at both the returned list and the scene itself, since an object could be left in the
  // scene without being returned.
  EXPECT_TRUE(load.roots.empty());
  EXPECT_TRUE(w.scene.roots().empty());
}

}  // namespace
}  // namespace vl
