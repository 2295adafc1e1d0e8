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

void BM_RenderTestFrame(benchmark::State& state) {
  const bool shadows = state.range(0) != 0;
  const bool post = state.range(1) != 0;
  Engine engine(test::GameWorld::def());
  if (!engine.scenes().loadNow("RenderTest")) {
    state.SkipWithError("the RenderTest scene does not load");
    return;
  }
  std::string error;
  auto window =
      Window::create({.width = 1280, .height = 720, .resizable = false, .vsync = false, .highDpi = false}, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  auto renderer = Renderer::create(*window, {.assetRoot = VL_TEST_ASSETS, .log = &engine.log()}, &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.devices().setRenderer(renderer.get());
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

BENCHMARK(BM_RenderTestFrame)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"shadows", "post"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace vl
