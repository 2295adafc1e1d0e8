#pragma once
// Test components that clips animate and events call, a bare scene over a
// throw-away asset folder named "assets", and a way to write clip files there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempAssets.hpp"
#include "platform/animation/AnimationComponents.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl::test {

// Fields of every kind a clip can drive, and one it cannot.
class TestFader : public Component {
 public:
  float alpha = 0;
  Color tint;
  Vec3 offset{0};
  bool lit = false;
  int count = 0;
  float seen = 0;  // working state
  static void reflect(TypeBuilder<TestFader>& t) {
    t.field("alpha", &TestFader::alpha)
        .field("tint", &TestFader::tint)
        .field("offset", &TestFader::offset)
        .field("lit", &TestFader::lit)
        .field("count", &TestFader::count)
        .state("seen", &TestFader::seen);
  }
};

// An interface image as the example clips see it: only its colour.
class TestImage : public Component {
 public:
  Color color;
  static void reflect(TypeBuilder<TestImage>& t) { t.field("color", &TestImage::color); }
};

// Records the operations animation events call, with the game clock.
class EventRecorder : public Component {
 public:
  struct Call {
    std::string what;
    double at;
  };
  std::vector<Call> calls;
  void OnAnimationOver() { record("OnAnimationOver"); }
  void HammerBump() { record("HammerBump"); }
  void Mark(std::string s) { record("Mark:" + s); }
  void Count(int n) { record("Count:" + std::to_string(n)); }
  void Scale(float f) { record("Scale:" + std::to_string(f)); }
  void Hide() {
    record("Hide");
    object().setActive(false);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }
  static void reflect(TypeBuilder<EventRecorder>& t) {
    t.op("OnAnimationOver", &EventRecorder::OnAnimationOver)
        .op("HammerBump", &EventRecorder::HammerBump)
        .op("Mark", &EventRecorder::Mark)
        .op("Count", &EventRecorder::Count)
        .op("Scale", &EventRecorder::Scale)
        .op("Hide", &EventRecorder::Hide);
  }

 private:
  void record(std::string what) { calls.push_back({std::move(what), object().scene().time().time()}); }
};

// Sets animator parameters in its frame call, before the animator's late call.
class ParamSetter : public Component {
 public:
  Animator* animator = nullptr;
  std::vector<std::pair<std::string, bool>> bools;
  std::vector<std::string> triggers;
  void update() override {
    for (auto& [name, v] : bools) animator->setBool(name, v);
    for (auto& name : triggers) animator->setTrigger(name);
    bools.clear();
    triggers.clear();
  }
};

inline void registerTestTypes() {
  static const bool once = [] {
    registerAnimationComponents();
    TypeRegistry& r = TypeRegistry::instance();
    r.add<TestFader>("TestFader");
    r.add<TestImage>("Image");
    r.add<EventRecorder>("EventRecorder");
    r.add<ParamSetter>("ParamSetter");
    return true;
  }();
  (void)once;
}

/// A bare scene whose assets live under root, with the animation kinds.
struct AnimWorld {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Test"};

  explicit AnimWorld(const std::filesystem::path& root) : assets(root) {
    log.setEcho(false);
    registerTestTypes();
    registerAnimationAssets(assets);
  }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.runFrame(dt);
  }
  /// Loads a state machine; fails the test with the loader's message when it does not load.
  Asset<AnimatorController> controller(const std::string& relative) {
    std::string error;
    Asset<AnimatorController> c = assets.load<AnimatorController>(relative, error);
    if (!c) ADD_FAILURE() << error;
    return c;
  }
  /// An animator on a new root object, playing the state machine at `relative`.
  Animator* animatorOn(Object* o, const std::string& relative) {
    auto* a = o->addComponent<Animator>();
    a->controller = controller(relative);
    return a;
  }
  int errorsContaining(const std::string& text) const {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
    return n;
  }
};

/// A state machine with one state that plays `clip`.
inline std::string oneState(const std::string& clip) {
  return R"({"states": [{"name": "Play", "clip": ")" + clip + R"("}]})";
}

}  // namespace vl::test
