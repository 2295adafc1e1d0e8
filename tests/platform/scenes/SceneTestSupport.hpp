#pragma once
// Test component types, a fake "clip" asset kind, a bare scene over an asset
// folder, and a throw-away asset folder for bad files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "TempAssets.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/scenes/SceneFile.hpp"
#include "platform/scenes/Template.hpp"

namespace vl::test {

/// A loaded "clip" asset: the file's text.
struct FakeClip {
  // SceneWorld registers its loader under this name, so the two cannot drift apart.
  static constexpr const char* kAssetKind = "clip";
  std::string text;
};

class TestCamera : public Component {
 public:
  float fov = 60;
  static void reflect(TypeBuilder<TestCamera>& t) { t.field("fov", &TestCamera::fov); }
};

class TestLight : public Component {
 public:
  float intensity = 1;
  static void reflect(TypeBuilder<TestLight>& t) { t.field("intensity", &TestLight::intensity); }
};

// One field of every kind a scene file sets.
class TestMover : public Component {
 public:
  // The defaults matter to tests that leave a field out of the file, since those then see these
  // values.
  bool loop = false;
  int count = 0;
  float speed = 1;
  std::string label;
  Vec2 offset{0};
  Vec3 direction{0};
  Color tint;
  Quat turn = identityQuat();
  Ref<Object> target;
  Ref<TestCamera> camera;
  Asset<FakeClip> clip;
  std::vector<float> weights;
  std::vector<Ref<Object>> waypoints;
  // Reflected through state() rather than field(), which keeps it apart from the fields a scene
  // file sets.
  int steps = 0;  // working state
  // Not reflected at all; awake() alone writes it.
  bool targetSetBeforeAwake = false;

  // Records whether the reference was already filled when awake ran, which a check made after
  // loading could no longer tell.
  void awake() override { targetSetBeforeAwake = bool(target); }
  static void reflect(TypeBuilder<TestMover>& t) {
    t.field("loop", &TestMover::loop)
        .field("count", &TestMover::count)
        .field("speed", &TestMover::speed)
        .field("label", &TestMover::label)
        .field("offset", &TestMover::offset)
        .field("direction", &TestMover::direction)
        .field("tint", &TestMover::tint)
        .field("turn", &TestMover::turn)
        .field("target", &TestMover::target)
        .field("camera", &TestMover::camera)
        .field("clip", &TestMover::clip)
        .field("weights", &TestMover::weights)
        .field("waypoints", &TestMover::waypoints)
        .state("steps", &TestMover::steps);
  }
};

class TestSpawner : public Component {
 public:
  Asset<Template> prefab;
  static void reflect(TypeBuilder<TestSpawner>& t) { t.field("prefab", &TestSpawner::prefab); }
};

// A component whose scene must fill its references, beside a camera.
class TestGuard : public Component {
 public:
  Ref<Object> target;
  Ref<TestCamera> camera;
  Asset<FakeClip> clip;
  std::vector<Ref<Object>> waypoints;
  float speed = 1;
  // required() applies to the field just before it, so speed, the last one, stays optional.
  // needs() asks for a TestCamera on the same object.
  static void reflect(TypeBuilder<TestGuard>& t) {
    t.needs<TestCamera>()
        .field("target", &TestGuard::target)
        .required()
        .field("camera", &TestGuard::camera)
        .required()
        .field("clip", &TestGuard::clip)
        .required()
        .field("waypoints", &TestGuard::waypoints)
        .required()
        .field("speed", &TestGuard::speed);
  }
};

// May be called any number of times: the static local runs the lambda on the first call and later
// calls do nothing. Each SceneWorld can therefore call it.
inline void registerTestTypes() {
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<TestCamera>("TestCamera");
    r.add<TestLight>("TestLight");
    r.add<TestMover>("TestMover");
    r.add<TestSpawner>("TestSpawner");
    r.add<TestGuard>("TestGuard");
    return true;
  }();
  (void)once;
}

/// A bare scene whose assets live under root, with the template and clip kinds.
struct SceneWorld {
  // Members are built in this order and destroyed in reverse, so the scene is given a time, log
  // and assets that exist already and is gone before they are.
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Test"};

  explicit SceneWorld(const std::filesystem::path& root) : assets(root) {
    // Keeps the expected problems out of the test output; tests read them from the log itself.
    log.setEcho(false);
    registerTestTypes();
    registerTemplateKind(assets);
    // Takes the file's first line as the text and hands the clip back as shared_ptr<void>, which
    // still destroys it as a FakeClip.
    assets.registerKind(FakeClip::kAssetKind, [](const std::filesystem::path& file, Assets&, std::string&) {
      auto clip = std::make_shared<FakeClip>();
      std::ifstream in(file);
      std::getline(in, clip->text);
      return std::shared_ptr<void>(clip);
    });
  }
};

}  // namespace vl::test
