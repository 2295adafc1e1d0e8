// One frame of a scene whose components each do a little work every frame.

#include <benchmark/benchmark.h>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace {

class Bobber : public vl::Component {
 public:
  float phase = 0;
  void update() override {
    phase += time().deltaTime();
    vl::Vec3 p = object().localPosition();
    p.y = 0.1f * phase;
    object().setLocalPosition(p);
  }
};

// Defines no frame call: must cost nothing per frame.
class Idle : public vl::Component {};

void BM_Frame(benchmark::State& state) {
  static bool registered = [] {
    vl::TypeRegistry::instance().add<Bobber>("Bobber");
    vl::TypeRegistry::instance().add<Idle>("Idle");
    return true;
  }();
  (void)registered;
  vl::Time time;
  vl::Log log;
  log.setEcho(false);
  vl::Assets assets;
  vl::Scene scene(vl::SceneContext{time, log, assets, nullptr}, "bench");
  const int n = int(state.range(0));
  // Ten components per object, as a busy level has.
  for (int i = 0; i < n / 10; ++i) {
    std::string name = "o";
    name += std::to_string(i);
    vl::Object* o = scene.createObject(name);
    for (int k = 0; k < 10; ++k) o->addComponent<Bobber>();
    o->addComponent<Idle>();
  }
  scene.runFrame(1.0 / 60);
  for (auto _ : state) scene.runFrame(1.0 / 60);
  state.SetComplexityN(n);
  state.counters["components"] = double(n);
}

}  // namespace

BENCHMARK(BM_Frame)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
