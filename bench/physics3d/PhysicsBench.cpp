// What the 3D physics costs a fixed step: a crowd of bodies, the character
// capsule in a level, ray casts, trigger reports, and one level-like frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics3d/CapsuleMover.hpp"
#include "platform/physics3d/PhysicsWorld.hpp"

namespace {

using namespace vl;

// Measures five physics workloads, each in a PhysicsWorld of its own, so no state passes from one
// benchmark to the next. The helpers fill that world with static boxes, dynamic crates or trigger
// volumes before the timed loop starts, and where bodies must first settle, untimed steps run
// there too. The loop then advances by the fixed step below, moves a capsule or casts rays. Random
// layouts come from fixed seeds, so repeated runs of one build measure the same scene.
constexpr float kDt = 0.02f;

// Sizes are half extents, so a half of 0.5 gives a cube one unit wide. With the default empty body
// the box is static level geometry or, with trigger set, a standing volume.
ColliderId box(PhysicsWorld& w, Vec3 at, Vec3 half, BodyId body = {}, bool trigger = false) {
  ColliderDef d;
  d.halfExtents = half;
  d.placement.position = at;
  d.body = body;
  d.isTrigger = trigger;
  return w.addCollider(d);
}

// The definition is taken by value and its position overwritten, so callers choose the other body
// settings and leave the place to the at argument. Body and collider are given the same point.
BodyId crate(PhysicsWorld& w, Vec3 at, BodyDef def = {}) {
  def.placement.position = at;
  BodyId b = w.addBody(def);
  box(w, at, Vec3(0.5f), b);
  return b;
}

// A level of about 300 static boxes over 100 × 100 units: a floor of tiles,
// walls, steps and platforms at random.
void buildLevel(PhysicsWorld& w, int pieces = 300) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-48.f, 48.f), size(0.3f, 3.f), height(0.1f, 2.5f);
  // Tile centres run from -45 to 45 with half width 5, so the floor spans -50 to 50 without gaps
  // and its top lies at y = 0.
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z) box(w, {x * 10.f - 45.f, -0.5f, z * 10.f - 45.f}, {5.f, 0.5f, 5.f});
  // Counting starts at 100 because the floor tiles are part of the total: 300 pieces means 200
  // random boxes.
  for (int i = 100; i < pieces; ++i) {
    // One value serves as both centre height and half height, which stands the box on the floor: h
    // = 2 spans y from 0 to 4.
    float h = height(rng);
    box(w, {pos(rng), h, pos(rng)}, {size(rng), h, size(rng)});
  }
}

void BM_Step1000Boxes(benchmark::State& state) {
  PhysicsWorld w(WorldDef{.allowSleeping = false});
  box(w, {0, -0.5f, 0}, {60, 0.5f, 60});
  // Fills 32 columns, then a second layer, then the next row. For i = 100 the column is 4, the
  // layer 1 and the row 1, giving (-18, 1.51, -10.5). The 1.01 layer spacing leaves a small gap,
  // so crates don't start overlapping.
  for (int i = 0; i < 1000; ++i)
    crate(w, {float(i % 32) * 1.5f - 24.f, 0.5f + float(i / 32 % 2) * 1.01f, float(i / 64) * 1.5f - 12.f});
  for (int i = 0; i < 100; ++i) w.step(kDt);  // settled, kept awake
  // With a ray after each step, the colliders' query copies follow the bodies too.
  bool query = state.range(0) != 0;
  for (auto _ : state) {
    w.step(kDt);
    if (query) benchmark::DoNotOptimize(w.raycast({0, 10, 0}, {0, -1, 0}));
  }
  state.SetLabel(query ? "1000 awake boxes on a floor, one ray per step" : "1000 awake boxes on a floor");
}
BENCHMARK(BM_Step1000Boxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CapsuleMovesInLevel(benchmark::State& state) {
  PhysicsWorld w;
  buildLevel(w);
  CapsuleMover mover(w, CapsuleDef{.position = {0, 1.2f, 0}});
  float angle = 0, vy = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // Walk a wide circle at 6 units/s with the controller's gravity, so the
      // capsule meets walls, steps and edges.
      angle += 0.004f;
      // Drops the fall speed gathered so far once grounded. The line after still leaves -1, so
      // each grounded move presses 0.02 units down.
      if (mover.isGrounded() && vy < 0) vy = 0;
      vy -= 1.f;
      // Each move covers 0.12 units and turns 0.004 radians, a circle of radius 30. Unobstructed
      // from the origin it would reach z = 60, past the floor's edge at 50, hence the return to
      // the start after a fall.
      Vec3 d(std::cos(angle) * 6.f * kDt, vy * kDt, std::sin(angle) * 6.f * kDt);
      mover.move(d);
      if (mover.position().y < -20.f) {
        mover.setPosition({0, 1.2f, 0});
        vy = 0;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetLabel("1000 moves per iteration, 300 static boxes");
}
BENCHMARK(BM_CapsuleMovesInLevel)->Unit(benchmark::kMillisecond);

void BM_Raycasts10000(benchmark::State& state) {
  PhysicsWorld w;
  buildLevel(w);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-45.f, 45.f), dir(-1.f, 1.f);
  struct Ray {
    Vec3 from, dir;
  };
  std::vector<Ray> rays(10000);
  // Rays are drawn before timing, so random number generation isn't measured. The fixed -0.3 makes
  // each one slope downward.
  for (Ray& r : rays) r = {{pos(rng), 1.5f, pos(rng)}, {dir(rng), -0.3f, dir(rng)}};
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays) hits += w.raycast(r.from, r.dir, 30.f).has_value();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetLabel("10000 rays of up to 30 units in the level");
}
BENCHMARK(BM_Raycasts10000)->Unit(benchmark::kMillisecond);

void BM_TriggerStep(benchmark::State& state) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}, .allowSleeping = false});
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-50.f, 50.f), speed(-5.f, 5.f);
  for (int i = 0; i < 1000; ++i) box(w, {pos(rng), pos(rng) * 0.1f, pos(rng)}, Vec3(1.5f), {}, true);
  struct Mover {
    BodyId body;
    Vec3 start, velocity;
  };
  std::vector<Mover> movers;
  for (int i = 0; i < 100; ++i) {
    Vec3 at(pos(rng), pos(rng) * 0.1f, pos(rng));
    movers.push_back({crate(w, at, BodyDef{.useGravity = false}), at, {speed(rng), 0, speed(rng)}});
  }
  std::size_t events = 0;
  int step = 0;
  for (auto _ : state) {
    // Every 5 s the bodies start over, so the field stays as crowded however long the run.
    if (step++ % 250 == 0) {
      state.PauseTiming();
      for (const Mover& m : movers) {
        w.setBodyPlacement(m.body, PhysicsPlacement{.position = m.start});
        w.setVelocity(m.body, m.velocity);
        // Collisions may have set a crate spinning, so its spin is cleared along with the restored
        // place and velocity.
        w.setAngularVelocity(m.body, {0, 0, 0});
      }
      state.ResumeTiming();
    }
    w.step(kDt);
    events += w.triggerEvents().size();
  }
  state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
  state.SetLabel("1000 volumes, 100 moving bodies");
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  PhysicsWorld w;
  buildLevel(w);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-40.f, 40.f);
  // The tallest level piece reaches y = 5 and a crate dropped from 6 has its underside at 5.5, so
  // none starts inside the level.
  for (int i = 0; i < 50; ++i) crate(w, {pos(rng), 6.f, pos(rng)});
  for (int i = 0; i < 30; ++i) box(w, {pos(rng), 1.f, pos(rng)}, {2, 1, 2}, {}, true);
  CapsuleMover mover(w, CapsuleDef{.position = {0, 1.2f, 0}});
  for (int i = 0; i < 200; ++i) w.step(kDt);  // crates have landed
  float angle = 0, vy = 0;
  for (auto _ : state) {
    angle += 0.004f;
    if (mover.isGrounded() && vy < 0) vy = 0;
    vy -= 1.f;
    mover.move({std::cos(angle) * 6.f * kDt, vy * kDt, std::sin(angle) * 6.f * kDt});
    // Both rays start from where the capsule stands after its move, and the world steps only
    // afterwards.
    w.raycast(mover.position(), {0, -1, 0});
    w.raycast(mover.position(), {0, 1, 0});
    w.step(kDt);
  }
  state.SetLabel("1 move + 2 rays + step: 300 static, 50 bodies, 30 volumes");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
