// The share of a HazardsDemo frame that the mechanisms, force fields and
// small effects take: their own frame and physics-step work called on their
// own, and the whole frame with them and with them switched off (the
// difference also holds the physics work they cause: pulled and floated
// crates). The spawners are stopped after the first 100 frames so that every
// frame measured holds the same crates.

#include <benchmark/benchmark.h>

#include <vector>

#include "GameWorld.hpp"
#include "hazards/LerpTransformObject.hpp"
#include "hazards/Magnet.hpp"
#include "hazards/ObjectShake.hpp"
#include "hazards/PathFollowPlayer.hpp"
#include "hazards/PendulumTrap.hpp"
#include "hazards/PlatformAttach.hpp"
#include "hazards/Rotator.hpp"
#include "hazards/ShaderOffset.hpp"
#include "hazards/SoundTrigger.hpp"
#include "hazards/SpawnMega.hpp"
#include "hazards/TruckMoving.hpp"
#include "hazards/Water.hpp"
#include "hazards/WaypointController.hpp"
#include "platform/core/Scene.hpp"

namespace {

using vl::test::GameWorld;

// Every component of this family in the scene: those with frame work, those
// with physics-step work, and all of them (for switching them off).
struct Family {
  std::vector<vl::Component*> frame, fixed, all;
};

template <class... T>
void collect(vl::Scene& scene, std::vector<vl::Component*>& out) {
  for (vl::Object* o : scene.allObjects())
    for (const auto& c : o->components())
      if ((dynamic_cast<T*>(c.get()) || ...)) out.push_back(c.get());
}

Family family(vl::Scene& scene) {
  Family f;
  collect<vl::Rotator, vl::WaypointController, vl::TruckMoving, vl::LerpTransformObject, vl::Magnet, vl::ObjectShake,
          vl::PathFollowPlayer, vl::ShaderOffset>(scene, f.frame);
  collect<vl::PendulumTrap>(scene, f.fixed);
  f.all = f.frame;
  f.all.insert(f.all.end(), f.fixed.begin(), f.fixed.end());
  collect<vl::PlatformAttach, vl::Water, vl::SoundTrigger>(scene, f.all);
  return f;
}

bool loadDemo(GameWorld& w, benchmark::State& state) {
  w.dt = 0.02;
  if (!w.load("HazardsDemo")) {
    state.SkipWithError("HazardsDemo does not load");
    return false;
  }
  w.frames(100);  // lava waiting, crates settling, the chaser on its way
  for (vl::Object* o : w.scene->allObjects())
    for (vl::SpawnMega* s : o->getComponents<vl::SpawnMega>()) s->setEnabled(false);
  return true;
}

void BM_MechanismsWork(benchmark::State& state) {
  GameWorld w;
  if (!loadDemo(w, state)) return;
  Family f = family(*w.scene);
  for (auto _ : state) {
    for (vl::Component* c : f.frame) c->update();
    w.time().setInFixedStep(true);
    for (vl::Component* c : f.fixed) c->fixedUpdate();
    w.time().setInFixedStep(false);
  }
  state.counters["components"] = double(f.all.size());
}

void BM_HazardsDemoFrame(benchmark::State& state, bool mechanisms) {
  GameWorld w;
  if (!loadDemo(w, state)) return;
  if (!mechanisms)
    for (vl::Component* c : family(*w.scene).all) c->setEnabled(false);
  for (auto _ : state) w.frames(1);
}

}  // namespace

BENCHMARK(BM_MechanismsWork)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HazardsDemoFrame, with_mechanisms, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HazardsDemoFrame, without_mechanisms, false)->Unit(benchmark::kMicrosecond);
