// Every asset kind written in JSON reads its files with the one reader: the
// same faults give the same message in each, and typed values follow the same
// number rules.

#include <gtest/gtest.h>

#include "TempAssets.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/scenes/Template.hpp"

namespace vl {
namespace {

using test::TempAssets;

// One int field and one float field let the scene and template cases reach both typed number reads
// through reflected component data. The type must be in the TypeRegistry before a file that names
// it is loaded.
class KindsProbe : public Component {
 public:
  int count = 0;
  float speed = 0;
  static void reflect(TypeBuilder<KindsProbe>& t) {
    t.field("count", &KindsProbe::count).field("speed", &KindsProbe::speed);
  }
};

// One way to load a file: `name` picks the loader in load(), and `file` is the path below the
// assets root, which the expected messages repeat.
struct Kind {
  const char* name;  // "scene", "scene list", or an asset kind
  const char* file;
};

// The order matters: the number test picks entries by position, such as kKinds[0] for a scene and
// kKinds[2] for a template. Add new kinds at the end, or those cases run against the wrong loader.
const Kind kKinds[] = {
    {"scene", "scenes/s.json"},
    {"scene list", "scenes/scenes.json"},
    {"template", "templates/t.json"},
    {"animation", "animations/c.anim.json"},
    {"animator", "animations/m.animator.json"},
    {"mixer", "audio/m.json"},
    {"material", "materials/m.json"},
};

// Every message a load of `file` as `kind` gives.
std::vector<std::string> load(const Kind& kind, const std::string& text) {
  // Each call writes its one file to its own TempAssets, then registers the asset kinds before
  // anything is loaded, because assets.load below finds its loader by the kind's name.
  TempAssets dir;
  dir.write(kind.file, text);
  Assets assets(dir.root());
  registerTemplateKind(assets);
  registerAnimationAssets(assets);
  registerAudioAssets(assets);
  registerRenderAssets(assets);
  // Scenes and scene lists are not loaded by kind name; their own functions already return a list
  // of messages.
  if (std::string(kind.name) == "scene") return parseSceneFile(assets, kind.file).errors;
  if (std::string(kind.name) == "scene list") return SceneList::load(assets, kind.file).errors;
  std::string error;
  // A successful load gives an empty list, so a case that expects a message fails if the fault is
  // accepted.
  if (assets.load(kind.name, kind.file, error).ptr) return {};
  std::vector<std::string> lines;
  // Splits the one error string into lines. For "a\nb" the starts are 0 and 2, and the next start,
  // 4, is past the size of 3 and ends the loop. A failed load with an empty error still gives one
  // empty line, so it can't pass for success.
  for (std::size_t start = 0; start <= error.size();) {
    std::size_t end = std::min(error.find('\n', start), error.size());
    lines.push_back(error.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// These faults lie in the JSON itself, so the message carries line and column and comes before any
// rule of the kind. Comparing whole lists also proves that no second message follows.
TEST(JsonAssetKinds, TheReadersRulesHoldForEveryKindWithOneMessage) {
  const struct {
    std::string text;
    std::string message;  // after "assets/<file>"
  } faults[] = {
      {"{\"a\": 1,}", ":1:9: JSON syntax error: unexpected '}'; expected string literal"},
      {"{\"a\": 1, \"a\": 2}", ":1:10: duplicate key \"a\" (each key may appear only once in an object; keep one)"},
      {std::string(129, '[') + std::string(129, ']'),
       ":1:129: JSON nested deeper than 128 levels of arrays and objects"},
      {"{\"a\": [1e400]}", ":1:8: a[0]: the number 1e400 is out of range (numbers must lie within ±1.7e308)"},
  };
  for (const Kind& kind : kKinds)
    for (const auto& f : faults)
      EXPECT_EQ(load(kind, f.text), std::vector<std::string>{"assets/" + std::string(kind.file) + f.message})
          << kind.name << ": " << f.text;
}

TEST(JsonAssetKinds, NumbersFollowTheSameRulesInEveryKind) {
  // The registry is shared by the whole process, and the scene and template cases below need the
  // name to be known.
  TypeRegistry::instance().add<KindsProbe>("KindsProbe");
  // Wraps the fields in a scene with a single object P, which is why the messages of these cases
  // start with "/P KindsProbe."
  auto probe = [](const std::string& fields) {
    return R"({"objects": [{"name": "P", "components": {"KindsProbe": {)" + fields + "}}}]}";
  };
  const std::string intBad = "a whole number";
  const std::string floatBad = "a number within the range of a 32-bit float (±3.4e38)";
  // These texts are sound JSON and fail only when a typed value is read, so the messages name a
  // field instead of a line and column. For an int, 3.5 and 1e20 aren't written as whole numbers,
  // while 3000000000 is whole but above 2147483647. 1e39 fits a double but not a float.
  const struct {
    Kind kind;
    std::string text;
    std::string message;  // after "assets/<file>: "
  } cases[] = {
      {kKinds[0], probe(R"("count": 3.5)"), "/P KindsProbe.count: expected " + intBad + ", got 3.5"},
      {kKinds[0], probe(R"("count": 1e20)"), "/P KindsProbe.count: expected " + intBad + ", got 1e20"},
      {kKinds[0], probe(R"("count": 3000000000)"),
       "/P KindsProbe.count: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
      {kKinds[0], probe(R"("speed": 1e39)"), "/P KindsProbe.speed: expected " + floatBad + ", got 1e39"},
      {kKinds[2], R"({"name": "T", "components": {"KindsProbe": {"speed": -1e39}}})",
       "/T KindsProbe.speed: expected " + floatBad + ", got -1e39"},
      {kKinds[3], R"({"length": 1e39})", "length: expected " + floatBad + ", got 1e39"},
      {kKinds[3], R"({"length": 1, "events": [{"time": 0, "operation": "X", "argument": 3000000000}]})",
       "events[0].argument: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
      {kKinds[4], R"({"parameters": [{"name": "n", "type": "int", "default": 1e20}], "states": [{"name": "A"}]})",
       "parameters[0].default: expected " + intBad + ", got 1e20"},
      {kKinds[4], R"({"parameters": [{"name": "n", "type": "int", "default": 3.5}], "states": [{"name": "A"}]})",
       "parameters[0].default: expected " + intBad + ", got 3.5"},
      {kKinds[5], R"({"name": "M", "root": {"name": "Master", "volume": 1e39}})",
       "root.volume: expected " + floatBad + " (decibels), got 1e39"},
      {kKinds[6], R"({"emissive": [1e39, 0, 0]})",
       "emissive: expected [r, g, b], 0 or more (linear light; above 1 glows), got [1e39,0,0]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(load(c.kind, c.text), std::vector<std::string>{"assets/" + std::string(c.kind.file) + ": " + c.message})
        << c.kind.name << ": " << c.text;
}

}  // namespace
}  // namespace vl
