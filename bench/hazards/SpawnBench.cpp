// Copies of the crate template made at run time, as the spawner makes them:
// one copy (creation, fields, waking and physics registration; goal under
// 10 µs), the frame in which a wave of 100 appears (their starts, the physics
// step that takes them in; goal under 4 ms), a frame of a scene holding
// 1,000 live spawned crates (goal under 2 ms), and a frame of the HazardsDemo
// walk-through with every hazard running (goal under 0.25 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameWorld.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/scenes/Template.hpp"

namespace {

using vl::test::GameWorld;

struct CrateWorld {
  GameWorld w;
  vl::Asset<vl::Template> crate;

  CrateWorld() {
    w.dt = 0.02;
    std::string error;
    if (!w.engine.assets().hasKind(vl::Template::kAssetKind)) vl::registerTemplateKind(w.engine.assets());
    crate = w.engine.assets().load<vl::Template>("templates/Crate.json", error);
    // A floor for the crates to land on.
    w.scene->beginBuild();
    vl::Object* floor = w.scene->createObject("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<vl::BoxCollider>()->size = {200, 1, 200};
    w.scene->endBuild({floor});
    vl::Object* copy = vl::instantiate(*w.scene, *crate, {0, -1, 0}, vl::identityQuat());
    w.scene->destroy(copy);
    w.frames(1);
  }

  // Crates on a grid 1.5 m apart, rows of 30, in layers 2 m above each other.
  vl::Vec3 place(int i) const {
    return {float(i % 30) * 1.5f - 22.f, 0.5f + float(i / 900) * 2.f, float((i / 30) % 30) * 1.5f - 22.f};
  }
};

void BM_TemplateCopy(benchmark::State& state) {
  CrateWorld c;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vl::instantiate(*c.w.scene, *c.crate, c.place(n % 1000), vl::identityQuat()));
    if (++n % 1000 == 0) {
      state.PauseTiming();
      c.w.frames(1);
      for (vl::Object* o : c.w.scene->roots())
        if (o->name() == "Crate") c.w.scene->destroy(o);
      c.w.frames(1);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TemplateCopy)->Unit(benchmark::kMicrosecond);

void BM_FrameOfAWaveOf100(benchmark::State& state) {
  CrateWorld c;
  std::vector<double> frames;
  auto note = [&](std::chrono::steady_clock::time_point since) {
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count());
  };
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) vl::instantiate(*c.w.scene, *c.crate, c.place(i), vl::identityQuat());
    c.w.frames(1);
    note(t0);
    state.PauseTiming();
    // The frames after the wave, as the crates land: none may be slower.
    for (int f = 0; f < 30; ++f) {
      const auto t1 = std::chrono::steady_clock::now();
      c.w.frames(1);
      note(t1);
    }
    for (vl::Object* o : c.w.scene->roots())
      if (o->name() == "Crate") c.w.scene->destroy(o);
    c.w.frames(1);
    state.ResumeTiming();
  }
  // The slowest frames; on a busy machine the very slowest is mostly the
  // scheduler's, so the 99th percentile is given beside it.
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_frame_ms"] = frames.back();
  }
}
BENCHMARK(BM_FrameOfAWaveOf100)->Unit(benchmark::kMillisecond);

// The crates come from a spawner, as in a level: ten waves of 100 in a box
// 60 × 4 × 60 over the floor, 0.2 s apart; measured once they have landed
// and come to rest (crates that fall on each other take a while).
void BM_FrameWith1000LiveCrates(benchmark::State& state) {
  CrateWorld c;
  vl::Scene& s = *c.w.scene;
  s.beginBuild();
  vl::Object* o = s.createObject("Spawner");
  auto* spawner = o->addComponent<vl::SpawnMega>();
  spawner->ObSingle = c.crate;
  spawner->Spawn = spawner->WaveSpawning = spawner->SpawnRandomly = true;
  spawner->numberOfWaves = 10;
  spawner->numberOfObjectsInWave = 100;
  spawner->timeBetweenWaves = 0.2f;
  spawner->spawnMinLocation3 = {-30, 1, -30};
  spawner->spawnMaxLocation3 = {30, 5, 30};
  s.endBuild({o});
  c.w.frames(1500);
  int copies = 0;
  for (vl::Object* r : s.roots()) copies += r->name() == "Crate";
  if (copies != 1000) state.SkipWithError("the spawner did not make 1,000 crates");
  for (auto _ : state) c.w.frames(1);
  state.counters["crates"] = copies;
}
BENCHMARK(BM_FrameWith1000LiveCrates)->Unit(benchmark::kMillisecond);

// One frame of HazardsDemo as its walk-through plays (the lava, the hammer
// and its sparks, the slow-motion zone, five spawners, the player): logic,
// physics and the late work, headless. Each run of the walk-through's 800
// frames starts from a freshly loaded scene.
void BM_HazardsDemoFrame(benchmark::State& state) {
  auto script = vl::loadInputScript(std::filesystem::path(VL_TEST_ASSETS) / "input" / "HazardsDemo-demo.input");
  if (!script.script) {
    state.SkipWithError("the walk-through does not load");
    return;
  }
  std::unique_ptr<GameWorld> w;
  std::unique_ptr<vl::InputScriptPlayer> demo;
  int frame = 800;
  for (auto _ : state) {
    if (frame == 800) {
      state.PauseTiming();
      demo.reset();
      w = std::make_unique<GameWorld>();
      w->dt = 0.02;
      if (!w->load("HazardsDemo")) state.SkipWithError("HazardsDemo does not load");
      demo = std::make_unique<vl::InputScriptPlayer>(*script.script, w->input());
      frame = 0;
      state.ResumeTiming();
    }
    w->beginInput();
    demo->apply(w->time().frameCount());
    w->step();
    ++frame;
  }
}
BENCHMARK(BM_HazardsDemoFrame)->Unit(benchmark::kMicrosecond)->Iterations(8000);

}  // namespace
