// One frame of lvl001test1 with the player walking and jumping: the level's
// frame and physics calls, one 0.02 s physics step, the trigger reports, and
// the late work (animation, audio state, interface layout). Goal: under
// 0.2 ms on one core.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "GameWorld.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace {

// The player walks a 3 × 3 square beside the start, clear of the boost strip
// and the crates, one side every 25 frames, and jumps every 30 frames, each
// jump landing before the next. The path closes, so every stretch of the
// benchmark sees the same work.
struct Walker {
  vl::test::GameWorld& w;
  vl::InputName forward, sideways, jump;
  std::uint64_t frame = 0;

  explicit Walker(vl::test::GameWorld& world)
      : w(world),
        forward(world.input().name("Vertical")),
        sideways(world.input().name("Horizontal")),
        jump(world.input().name("Jump")) {}

  void step() {
    static constexpr float kSides[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const auto& side = kSides[(frame / 25) % 4];
    w.beginInput();
    vl::Input& in = w.input();
    in.setPlatformAxis(sideways, side[0]);
    in.setPlatformAxis(forward, side[1]);
    in.setPlatformButton(jump, frame % 30 == 0);
    w.step();
    ++frame;
  }
};

void BM_Lvl001test1Frame(benchmark::State& state) {
  vl::test::GameWorld w;
  w.dt = 0.02;
  if (!w.load("lvl001test1")) {
    state.SkipWithError("lvl001test1 does not load");
    return;
  }
  Walker walker(w);
  // Settle on the ground and take the path once before measuring.
  for (int i = 0; i < 200; ++i) walker.step();
  vl::Object* player = w.scene->findWithTag("Player");
  const auto* controller = player->getComponent<vl::Pure_FPP_Controller>();
  const auto* capsule = player->getComponent<vl::CharacterController>();
  std::int64_t airborne = 0;
  for (auto _ : state) {
    walker.step();
    airborne += capsule->isGrounded() ? 0 : 1;
  }
  state.counters["airborne"] = double(airborne) / double(state.iterations());

  // The figure only counts if the walk stayed on plain ground in its square.
  const vl::Vec3 p = player->position();
  if (p.x < -0.6f || p.x > 3.6f || p.z < -0.6f || p.z > 3.6f || controller->MoveSpeed != 6)
    state.SkipWithError("the walk left its square");
  state.counters["objects"] = double(w.scene->allObjects().size());
}

// What drawing between the physics steps adds to a frame of the level: the
// drawn matrix of every mesh renderer and the camera's drawn pose, blended
// (interpolate:1) or taken as they are (interpolate:0), in the middle of a
// walk at 144 frames a second. The window frame benchmark's render CPU time
// holds the same work; this is it alone. Goal: under 0.05 ms.
void BM_Lvl001test1DrawnPoses(benchmark::State& state) {
  vl::test::GameWorld w;
  w.dt = 1.0 / 144;
  if (!w.load("lvl001test1")) {
    state.SkipWithError("lvl001test1 does not load");
    return;
  }
  Walker walker(w);
  for (int i = 0; i < 100; ++i) walker.step();
  vl::StepInterpolation& blend = w.scene->interpolation();
  blend.enabled = state.range(0) != 0;
  std::vector<const vl::Object*> drawn;
  for (vl::Object* o : w.scene->allObjects())
    if (o->activeInHierarchy() && o->getComponent<vl::MeshRenderer>()) drawn.push_back(o);
  const vl::Object* camera = w.scene->findWithTag("fppCamera");
  const float alpha = w.time().stepFraction();
  for (auto _ : state) {
    for (const vl::Object* o : drawn) benchmark::DoNotOptimize(blend.drawnMatrix(*o, alpha));
    benchmark::DoNotOptimize(blend.drawnPose(*camera, alpha));
  }
  state.counters["renderers"] = double(drawn.size());
  state.counters["tracked"] = double(blend.trackedCount());
}

}  // namespace

BENCHMARK(BM_Lvl001test1Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lvl001test1DrawnPoses)->Arg(1)->Arg(0)->ArgName("interpolate")->Unit(benchmark::kMicrosecond);
