// The particle update: 10,000 live particles aged, moved under gravity and
// retired by one 1/60 s step (goal: under 0.3 ms), and the same particles
// turned into drawing instances as the render system does before a frame.
// Lifetimes are long enough that the pool stays full while it is measured;
// the particles that do retire are born again at once, as an emitter would.

#include <benchmark/benchmark.h>

#include "platform/app_services/Random.hpp"
#include "platform/render/ParticlePool.hpp"

namespace vl {
namespace {

constexpr int kParticles = 10000;
constexpr float kStep = 1.f / 60;

ParticlePool fullPool(Random& random) {
  ParticlePool pool(kParticles);
  while (!pool.full())
    pool.add(random.insideUnitSphere() * 5.f, random.insideUnitSphere() * 3.f, random.range(2.f, 6.f));
  return pool;
}

void BM_ParticleUpdate10k(benchmark::State& state) {
  Random random(3);
  ParticlePool pool = fullPool(random);
  for (auto _ : state) {
    pool.step(kStep, {0.f, -9.81f, 0.f});
    state.PauseTiming();
    while (!pool.full()) pool.add(random.insideUnitSphere(), random.insideUnitSphere() * 3.f, random.range(2.f, 6.f));
    state.ResumeTiming();
    benchmark::DoNotOptimize(pool.position(0));
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleUpdate10k)->Unit(benchmark::kMicrosecond);

void BM_ParticleInstances10k(benchmark::State& state) {
  Random random(3);
  ParticlePool pool = fullPool(random);
  pool.step(kStep, {});
  std::vector<ParticleInstance> out;
  const ParticleLook look{};
  for (auto _ : state) {
    out.clear();
    pool.appendInstances(look, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ParticleInstances10k)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl
