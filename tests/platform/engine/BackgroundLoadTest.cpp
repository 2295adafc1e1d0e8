// A background scene load reports its real progress: files read, objects
// built and assets loaded out of those found so far, rising through the load
// and never going back; it holds at 0.9 until released and replaces the scene
// only then. The frames go on meanwhile.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "../../support/TempAssets.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {
namespace {

// Assets whose loading waits until the test lets one through.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  int permits = 0;
  int arrived = 0;
  void pass() {
    std::unique_lock lock(m);
    ++arrived;
    cv.notify_all();
    cv.wait(lock, [&] { return permits > 0; });
    --permits;
  }
  void open(int n) {
    std::lock_guard lock(m);
    permits += n;
    cv.notify_all();
  }
  // Waits until the loader has come to gate n (counting from 1).
  void untilArrived(int n) {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return arrived >= n; });
  }
};
Gate gGate;

struct Gated {
  static constexpr const char* kAssetKind = "gated";
};

class GatedUser : public Component {
 public:
  std::vector<Asset<Gated>> items;
  static void reflect(TypeBuilder<GatedUser>& t) { t.field("items", &GatedUser::items); }
};

TEST(BackgroundLoadTest, ProgressRisesWithTheWorkAndTheHeldSceneWaitsForItsRelease) {
  TypeRegistry::instance().add<GatedUser>("BackgroundLoadTestGatedUser");
  test::TempAssets files;
  files.write("scenes/scenes.json",
              R"([{"name": "Here", "file": "scenes/here.json"}, {"name": "There", "file": "scenes/there.json"}])");
  files.write("scenes/here.json", R"({"objects": [{"name": "Here"}]})");
  files.write("scenes/there.json", R"({"objects": [
      {"name": "A", "components": {"BackgroundLoadTestGatedUser":
          {"items": ["g/1.gated", "g/2.gated", "g/3.gated", "g/4.gated"]}}},
      {"name": "B", "children": [{"name": "C"}, {"name": "D"}]}]})");
  for (int i = 1; i <= 4; ++i) files.write("g/" + std::to_string(i) + ".gated", "");

  EngineDef def;
  def.assetRoot = files.root();
  def.memoryPrefs = true;
  def.echoLog = false;
  def.registerAssets = [](Assets& a) {
    a.registerKind(Gated::kAssetKind, [](const std::filesystem::path&, Assets&, std::string&) {
      gGate.pass();
      return std::shared_ptr<void>(std::make_shared<Gated>());
    });
  };
  Engine engine(def);
  ASSERT_TRUE(engine.scenes().loadNow("Here"));

  auto load = engine.scenes().loadSceneAsync("There");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  std::vector<float> seen;
  for (int gate = 0; gate < 4; ++gate) {
    gGate.untilArrived(gate + 1);
    engine.frame(0.02);  // the frames run while the worker waits
    EXPECT_EQ(engine.scene()->name(), "Here");
    seen.push_back(load->progress());
    gGate.open(1);
  }
  engine.scenes().waitForWorker();
  ASSERT_TRUE(load->isDone());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GT(seen[i], i == 0 ? 0.f : seen[i - 1]) << "sample " << i;
    EXPECT_LT(seen[i], 0.9f);
  }
  // The file, four objects and four assets.
  EXPECT_EQ(load->parts().foundCount(), 9);
  EXPECT_EQ(load->parts().doneCount(), 9);

  for (int i = 0; i < 3; ++i) engine.frame(0.02);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_EQ(engine.scene()->name(), "Here");
  load->allowSceneActivation = true;
  engine.frame(0.02);
  EXPECT_EQ(engine.scene()->name(), "There");
  EXPECT_NE(engine.scene()->findPath("/B/D"), nullptr);
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
}

}  // namespace
}  // namespace vl
