// Loading a 1,000-object scene: 70 groups of 10 plain objects with a
// component each (numbers, a vector, a colour, a list, an object reference
// and a component reference), and 100 placements of a 3-object template.
// Goal: parse + build under 20 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/Template.hpp"

namespace {

namespace fs = std::filesystem;

// Times the loading of one generated scene three ways: parsing with building, parsing alone and
// building alone. The first call to files() registers the two component types and writes the scene
// and its template to a temporary folder that lasts until the process exits. Each benchmark then
// makes its own World over that folder and reads the same Big.json, so the three results can be
// compared.
class BenchCollider : public vl::Component {
 public:
  vl::Vec3 size{1};
  bool isTrigger = false;
  static void reflect(vl::TypeBuilder<BenchCollider>& t) {
    t.field("size", &BenchCollider::size).field("isTrigger", &BenchCollider::isTrigger);
  }
};

class BenchMover : public vl::Component {
 public:
  float speed = 1;
  int steps = 0;
  vl::Vec3 axis{0, 1, 0};
  vl::Color tint;
  std::vector<float> weights;
  vl::Ref<vl::Object> target;
  vl::Ref<BenchCollider> collider;
  // These strings are the keys the generated JSON uses, so renaming one means changing the text
  // built in BenchFiles too.
  static void reflect(vl::TypeBuilder<BenchMover>& t) {
    t.field("speed", &BenchMover::speed)
        .field("steps", &BenchMover::steps)
        .field("axis", &BenchMover::axis)
        .field("tint", &BenchMover::tint)
        .field("weights", &BenchMover::weights)
        .field("target", &BenchMover::target)
        .field("collider", &BenchMover::collider);
  }
};

struct BenchFiles {
  fs::path base, root;
  int objects = 0;

  BenchFiles() {
    vl::TypeRegistry::instance().add<BenchCollider>("BenchCollider");
    vl::TypeRegistry::instance().add<BenchMover>("BenchMover");
    // mkdtemp overwrites the six X's in place, so the path has to sit in a writable string.
    std::string pattern = (fs::temp_directory_path() / "vl-scenes-bench-XXXXXX").string();
    base = mkdtemp(pattern.data());
    root = base / "assets";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    std::ofstream(root / "templates/Crate.json") << R"({"name": "Crate", "tag": "crate", "children": [
      {"name": "Body", "id": "body", "components": {"BenchCollider": {"size": [1, 1, 1]}}},
      {"name": "Lid", "position": [0, 0.5, 0], "components": {"BenchMover": {"speed": 2, "target": "#body"}}}
    ]})";
    std::string s = "{\"objects\": [\n";
    for (int g = 0; g < 70; ++g) {
      s += R"({"name": "Group)" + std::to_string(g) + R"(", "id": "g)" + std::to_string(g) + R"(", "position": [)" +
           std::to_string(g) + R"(, 0, 0], "children": [)";
      for (int i = 0; i < 9; ++i) {
        std::string n = std::to_string(i);
        // For g = 3 and i = 2 this writes Item2 at height 2, with target "#g3" (its parent group's
        // id) and a collider reference to /Group3/Item2, the item's own BenchCollider.
        s += std::string(i ? ",\n" : "\n") + R"({"name": "Item)" + n + R"(", "tag": "ground", "position": [0, )" + n +
             R"(, 0], "rotation": [0, 45, 0], "components": {"BenchCollider": {"size": [2, 1, 2], "isTrigger": true},)"
             R"( "BenchMover": {"speed": 1.5, "steps": 3, "axis": [0, 1, 0], "tint": "#80ff40",)"
             R"( "weights": [1, 0.5, 0.25], "target": "#g)" +
             std::to_string(g) +
             R"(",)"
             R"( "collider": {"object": "/Group)" +
             std::to_string(g) + "/Item" + n + R"(", "component": "BenchCollider"}}}})";
      }
      // The comma after the last group is valid JSON only because the crates follow in the same
      // array.
      s += "]},\n";
    }
    // Each crate raises the speed of its Lid from the template's 2 to 4, so applying overrides is
    // part of the measured work.
    for (int p = 0; p < 100; ++p)
      s += std::string(p ? ",\n" : "") + R"({"template": "templates/Crate.json", "name": "Crate)" + std::to_string(p) +
           R"(", "position": [0, 0, )" + std::to_string(p) +
           R"(], "overrides": {"Lid": {"BenchMover": {"speed": 4}}}})";
    s += "\n]}\n";
    std::ofstream(root / "scenes/Big.json") << s;
    // A group and its 9 items make 10 objects, and a crate with Body and Lid makes 3: 700 + 300 =
    // 1000. Keep this in step with the loops above, as it is not counted from them.
    objects = 70 * 10 + 100 * 3;
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~BenchFiles() {
    std::error_code ec;
    fs::remove_all(base, ec);
  }
};

BenchFiles& files() {
  static BenchFiles f;
  return f;
}

struct World {
  vl::Time time;
  vl::Log log;
  vl::Assets assets;
  // Calling files() here ensures that the types are registered and the files written before any
  // load.
  World() : assets(files().root) {
    log.setEcho(false);
    vl::registerTemplateKind(assets);
  }
};

void BM_ParseAndBuild1000Objects(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    auto scene = std::make_unique<vl::Scene>(vl::SceneContext{w.time, w.log, w.assets, nullptr}, "Big");
    vl::SceneLoad load = vl::loadSceneInto(*scene, "scenes/Big.json");
    if (!load) state.SkipWithError(load.errors.front().c_str());
    benchmark::DoNotOptimize(load.roots.data());
    state.PauseTiming();  // tearing the scene down is not loading
    // Without this reset the scene would be destroyed at the end of the loop body, with the clock
    // running again.
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = files().objects;
}

// The parse result is freed at the end of each pass while the clock runs, so its destruction
// counts in this figure.
void BM_Parse1000Objects(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    vl::SceneParse p = vl::parseSceneFile(w.assets, "scenes/Big.json");
    if (!p) state.SkipWithError(p.errors.front().c_str());
    benchmark::DoNotOptimize(p.scene.get());
  }
}

void BM_Build1000Objects(benchmark::State& state) {
  World w;
  // Parsed once, outside the timed loop; every pass builds from this same result, so buildScene
  // must leave it fit for reuse.
  vl::SceneParse p = vl::parseSceneFile(w.assets, "scenes/Big.json");
  if (!p) {
    state.SkipWithError(p.errors.front().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Creating the empty scene is left out of the time here, whereas BM_ParseAndBuild1000Objects
    // includes it.
    auto scene = std::make_unique<vl::Scene>(vl::SceneContext{w.time, w.log, w.assets, nullptr}, "Big");
    state.ResumeTiming();
    benchmark::DoNotOptimize(vl::buildScene(*p.scene, *scene).data());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_ParseAndBuild1000Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse1000Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build1000Objects)->Unit(benchmark::kMillisecond);
