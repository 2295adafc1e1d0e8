// A level-sized frame on the CPU: 2,000 draw items over 20 meshes and 20
// materials (two of them transparent) scattered over a 200 m square level,
// culled for the camera and for the shadow map, sorted and batched into
// instance lists, as Renderer::endFrame does before it touches GL.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/render/CameraMath.hpp"
#include "platform/render/DrawQueue.hpp"

namespace vl {
namespace {

struct Level {
  std::vector<Bounds> meshBounds;
  std::vector<MaterialKind> materialKinds;
  struct Item {
    std::uint32_t mesh, material;
    Mat4 world;
  };
  std::vector<Item> items;
  CameraDef camera;
};

Level makeLevel(int items, float spread) {
  Level level;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> size(0.5f, 3.f), pos(-spread, spread), angle(0.f, 360.f);
  for (int i = 0; i < 20; ++i) level.meshBounds.push_back({Vec3(-0.5f) * size(rng), Vec3(0.5f) * size(rng)});
  for (int i = 0; i < 20; ++i)
    level.materialKinds.push_back(i >= 18 ? MaterialKind::Transparent : MaterialKind::Opaque);
  // Most of a level is a few repeated pieces: favour the first meshes.
  std::geometric_distribution<int> piece(0.25);
  for (int i = 0; i < items; ++i) {
    Mat4 m = glm::translate(Mat4(1.f), {pos(rng), pos(rng) * 0.05f, pos(rng)});
    m = m * glm::mat4_cast(quatFromEuler({0.f, angle(rng), 0.f}));
    m = glm::scale(m, Vec3(size(rng)));
    // Each piece mostly keeps its own material; one in five is painted differently.
    auto mesh = std::uint32_t(std::min(piece(rng), 19));
    auto material = rng() % 5 == 0 ? std::uint32_t(rng() % 20) : mesh;
    level.items.push_back({mesh, material, m});
  }
  level.camera.position = {0.f, 2.f, -20.f};
  level.camera.rotation = quatFromEuler({8.f, 0.f, 0.f});
  return level;
}

void runFrame(benchmark::State& state, float spread) {
  Level level = makeLevel(int(state.range(0)), spread);
  DrawQueue queue;
  BatchList view, shadow;
  const float aspect = 16.f / 9.f;
  const Mat4 viewProjection = projectionMatrix(level.camera, aspect) * viewMatrix(level.camera);
  const Mat4 light = shadowViewProjection(level.camera, aspect, {-0.35f, -1.f, 0.45f}, 40.f, 2048);
  for (auto _ : state) {
    queue.clear();
    for (const Level::Item& it : level.items) queue.add(it.mesh, it.material, it.world);
    queue.prepare(level.meshBounds, level.materialKinds);
    queue.build(Frustum::fromMatrix(viewProjection), level.camera.position, PassKind::View, view);
    queue.build(Frustum::fromMatrix(light), level.camera.position, PassKind::Shadow, shadow);
    benchmark::DoNotOptimize(view.instances.data());
    benchmark::DoNotOptimize(shadow.instances.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["visible"] = double(view.visible);
  state.counters["calls"] = double(view.opaque.size() + view.transparent.size() + shadow.opaque.size());
}

// A level spread over 200 m: the camera sees part of it.
void BM_LevelFrame(benchmark::State& state) { runFrame(state, 100.f); }
// Everything packed in front of the camera: nothing is culled, all is sorted.
void BM_LevelFrameAllVisible(benchmark::State& state) { runFrame(state, 8.f); }

BENCHMARK(BM_LevelFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameAllVisible)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vl
