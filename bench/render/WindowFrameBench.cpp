// Whole frames of the RenderTest scene in a 1280×720 window: the scene's
// frame (its components, then the render system's culling, shadow pass,
// scene, post pass and interface), then the swap. Shadows and the camera's
// post-processing effect on and off. vsync is off, so a frame costs what it
// takes to draw.
//
//   SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" ./render_window_bench
//   SDL_VIDEODRIVER=offscreen ./render_window_bench

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "GameWorld.hpp"
#include "Runner.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"

namespace vl {
namespace {

// A 1280 × 720 window drawing one scene of the game; nothing (and the
// benchmark skipped) when the scene does not load or there is no window.
struct BenchWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;

  static std::optional<BenchWindow> open(Engine& engine, const char* scene, benchmark::State& state) {
    if (!engine.scenes().loadNow(scene)) {
      state.SkipWithError((std::string(scene) + " does not load").c_str());
      return std::nullopt;
    }
    std::string error;
    BenchWindow w;
    w.window =
        Window::create({.width = 1280, .height = 720, .resizable = false, .vsync = false, .highDpi = false}, &error);
    if (!w.window) {
      state.SkipWithError(("no window: " + error).c_str());
      return std::nullopt;
    }
    w.renderer = Renderer::create(*w.window, {.assetRoot = VL_TEST_ASSETS, .log = &engine.log()}, &error);
    if (!w.renderer) {
      state.SkipWithError(error.c_str());
      return std::nullopt;
    }
    engine.devices().setRenderer(w.renderer.get());
    return w;
  }
};

void BM_RenderTestFrame(benchmark::State& state) {
  const bool shadows = state.range(0) != 0;
  const bool post = state.range(1) != 0;
  Engine engine(test::GameWorld::def());
  std::optional<BenchWindow> w = BenchWindow::open(engine, "RenderTest", state);
  if (!w) return;
  Window* window = w->window.get();
  Renderer* renderer = w->renderer.get();
  RenderSettings::shadowQuality = shadows ? ShadowQuality::Hard : ShadowQuality::None;
  engine.scene()->findWithTag("MainCamera")->getComponent<PostProcessingEffect>()->setEnabled(post);

  EventSink ignore;
  auto frame = [&] {
    engine.input().beginFrame(engine.time().frameCount(), 1.f / 60.f);
    window->pollEvents(ignore);
    engine.frame(1.0 / 60.0);
    window->swap();
  };
  // The first frames upload meshes, textures and the shadow map.
  for (int i = 0; i < 5; ++i) frame();
  double cpuMs = 0, drawCalls = 0;
  for (auto _ : state) {
    frame();
    cpuMs += renderer->stats().cpuMs;
    drawCalls += renderer->stats().drawCalls;
  }
  const double n = double(state.iterations());
  state.counters["renderCpuMs"] = cpuMs / n;
  state.counters["drawCalls"] = drawCalls / n;
  state.SetLabel(std::string(shadows ? "shadows" : "no shadows") + ", " + (post ? "post" : "no post") + ", " +
                 window->glRenderer());

  engine.devices().setRenderer(nullptr);
  RenderSettings::shadowQuality = ShadowQuality::Hard;
}

// Whole window frames of the test level at 144 frames a second, the player
// standing, with the drawing between the physics steps on (interpolate:1) or
// off: renderCpuMs shows what the blending adds to the render system's work.
void BM_Lvl001test1WindowFrame(benchmark::State& state) {
  Engine engine(test::GameWorld::def());
  std::optional<BenchWindow> w = BenchWindow::open(engine, "lvl001test1", state);
  if (!w) return;
  Window* window = w->window.get();
  Renderer* renderer = w->renderer.get();
  engine.scene()->interpolation().enabled = state.range(0) != 0;
  EventSink ignore;
  auto frame = [&] {
    engine.input().beginFrame(engine.time().frameCount(), 1.f / 144.f);
    window->pollEvents(ignore);
    engine.frame(1.0 / 144.0);
    window->swap();
  };
  for (int i = 0; i < 30; ++i) frame();
  double cpuMs = 0;
  for (auto _ : state) {
    frame();
    cpuMs += renderer->stats().cpuMs;
  }
  state.counters["renderCpuMs"] = cpuMs / double(state.iterations());
  state.counters["tracked"] = double(engine.scene()->interpolation().trackedCount());
  state.SetLabel(window->glRenderer());
  engine.devices().setRenderer(nullptr);
}

BENCHMARK(BM_Lvl001test1WindowFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("interpolate")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK(BM_RenderTestFrame)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"shadows", "post"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace vl
