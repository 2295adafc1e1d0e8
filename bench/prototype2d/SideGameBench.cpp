// One frame of the Prototype2D scene with 200 falling objects in the air, at
// 60 frames a second: the side game's components, the spawner (switched off,
// so the count stays put) and the 2D physics, with no drawing. Every 60 frames, outside the timing, the objects are put
// back at the top so that each frame measured holds all 200 falling.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"
#include "platform/scenes/Template.hpp"
#include "prototype2d/PlayerScript.hpp"

namespace {

using vl::test::GameWorld;

constexpr int kObjects = 200;

void BM_SideGameFrame200Falling(benchmark::State& state) {
  GameWorld w;
  w.dt = 1.0 / 60.0;
  if (!w.load("Prototype2D")) {
    state.SkipWithError("Prototype2D does not load");
    return;
  }
  std::string error;
  vl::Asset<vl::Template> falling =
      w.engine.assets().load<vl::Template>("templates/prototype2d/FallingObject.json", error);
  if (!falling) {
    state.SkipWithError(error.c_str());
    return;
  }
  w.scene->findPath("/Spawner")->getComponent<vl::SpawnMega>()->Spawn = false;
  std::vector<vl::Ref<vl::Object>> made;
  auto refill = [&] {
    for (vl::Ref<vl::Object>& o : made)
      if (o) w.scene->destroy(o.get());
    made.clear();
    w.frames(1);
    // Ten rows of twenty, 1.25 m apart (not touching), high enough to stay
    // airborne for a second.
    for (int i = 0; i < kObjects; ++i)
      made.push_back(vl::instantiate(*w.scene, *falling,
                                     {-11.875f + 1.25f * float(i % 20), 8.f + 1.25f * float(i / 20), 0.f},
                                     vl::identityQuat()));
    vl::PlayerScript::Health = 1e9f;
  };
  refill();
  int frame = 0;
  for (auto _ : state) {
    w.frames(1);
    if (++frame % 60 == 0) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
  }
  vl::PlayerScript::Health = 100.f;
}
BENCHMARK(BM_SideGameFrame200Falling)->Unit(benchmark::kMicrosecond);

}  // namespace
