#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {
namespace {

// A 100 x 100 m floor with 2 x 2 m pillars every 8 m, eight long walls with
// gaps, and a raised block nobody can climb onto.
void addLevel(NavMesh& mesh) {
  mesh.addBox({50.f, -0.5f, 50.f}, {50.f, 0.5f, 50.f});
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) mesh.addBox({6.f + 8.f * float(i), 1.f, 6.f + 8.f * float(j)}, {1.f, 1.f, 1.f});
  for (int k = 0; k < 4; ++k) {
    const float at = 18.f + 20.f * float(k);
    // Walls along x with a gap at alternating ends, and walls along z.
    mesh.addBox({k % 2 ? 45.f : 55.f, 1.5f, at}, {40.f, 1.5f, 0.3f});
    mesh.addBox({at + 4.f, 1.5f, k % 2 ? 20.f : 80.f}, {0.3f, 1.5f, 12.f});
  }
  mesh.addBox({90.f, 2.f, 90.f}, {4.f, 2.f, 4.f});
}

const NavMesh& level() {
  static NavMesh mesh = [] {
    NavMesh m;
    addLevel(m);
    Log log;
    m.build(&log);
    return m;
  }();
  return mesh;
}

float length(const std::vector<Vec3>& path) {
  float l = 0.f;
  for (std::size_t i = 1; i < path.size(); ++i) l += glm::distance(path[i], path[i - 1]);
  return l;
}

void BM_BuildLevel(benchmark::State& state) {
  int polygons = 0;
  for (auto _ : state) {
    NavMesh mesh;
    addLevel(mesh);
    benchmark::DoNotOptimize(mesh.build());
    polygons = mesh.polygonCount();
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void runPath(benchmark::State& state, Vec3 from, Vec3 to) {
  const NavMesh& mesh = level();
  std::vector<Vec3> path = mesh.findPath(from, to);
  if (path.empty()) {
    state.SkipWithError("no path");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(mesh.findPath(from, to));
  state.counters["corners"] = double(path.size());
  state.counters["metres"] = length(path);
  state.counters["miss"] = glm::distance(path.back(), to);
}

void BM_PathAcross(benchmark::State& state) { runPath(state, {1.f, 0.f, 1.f}, {99.f, 0.f, 99.f}); }
BENCHMARK(BM_PathAcross)->Unit(benchmark::kMicrosecond);

// Between two walls, among the pillars.
void BM_PathShort(benchmark::State& state) { runPath(state, {40.f, 0.f, 44.f}, {48.f, 0.f, 52.f}); }
BENCHMARK(BM_PathShort)->Unit(benchmark::kMicrosecond);

// The top of the raised block is on the mesh but cut off: the search covers
// every reachable polygon, then picks the nearest reachable point.
void BM_PathUnreachable(benchmark::State& state) { runPath(state, {1.f, 0.f, 1.f}, {90.f, 4.f, 90.f}); }
BENCHMARK(BM_PathUnreachable)->Unit(benchmark::kMicrosecond);

void BM_NearestPoint(benchmark::State& state) {
  const NavMesh& mesh = level();
  for (auto _ : state) benchmark::DoNotOptimize(mesh.nearestPoint({45.f, 1.f, 18.f}));
}
BENCHMARK(BM_NearestPoint)->Unit(benchmark::kMicrosecond);

// A chaser's frame: a new destination (a full path search) and one update.
void BM_AgentChaseFrame(benchmark::State& state) {
  const NavMesh& mesh = level();
  NavAgent agent(mesh);
  Vec3 position{1.f, 0.f, 1.f};
  Quat rotation = identityQuat();
  int frame = 0;
  for (auto _ : state) {
    // The quarry circles the far corner; reset the chaser before it gets close.
    const float t = float(frame++) * 0.05f;
    agent.setDestination({85.f + 5.f * std::cos(t), 0.f, 85.f + 5.f * std::sin(t)});
    agent.update(1.f / 60.f, position, rotation);
    if (frame % 600 == 0) position = {1.f, 0.f, 1.f};
  }
  benchmark::DoNotOptimize(position);
}
BENCHMARK(BM_AgentChaseFrame)->Unit(benchmark::kMicrosecond);

// An agent's frame on a path it already has (corners and one move).
void BM_AgentUpdate(benchmark::State& state) {
  const NavMesh& mesh = level();
  NavAgent agent(mesh);
  Vec3 position{1.f, 0.f, 1.f};
  Quat rotation = identityQuat();
  agent.update(1.f / 60.f, position, rotation);
  agent.setDestination({99.f, 0.f, 99.f});
  for (auto _ : state) {
    agent.update(1.f / 60.f, position, rotation);
    if (!agent.hasPath()) {
      position = {1.f, 0.f, 1.f};
      agent.setDestination({99.f, 0.f, 99.f});
    }
  }
  benchmark::DoNotOptimize(position);
}
BENCHMARK(BM_AgentUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl
