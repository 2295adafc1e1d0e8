#include "WindowRunner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Dump.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UiFonts.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl {

namespace {

using Clock = std::chrono::steady_clock;

// While the player is hidden (or missing) it is looked for again this often.
constexpr double kPlayerSearchInterval = 0.5;

std::optional<Key> keyFor(KeyCode code) {
  const int c = int(code);
  auto within = [c](KeyCode first, KeyCode last) { return c >= int(first) && c <= int(last); };
  if (within(KeyCode::A, KeyCode::Z)) return Key(int(Key::A) + c - int(KeyCode::A));
  if (within(KeyCode::Num1, KeyCode::Num9)) return Key(int(Key::Num1) + c - int(KeyCode::Num1));
  if (within(KeyCode::F1, KeyCode::F12)) return Key(int(Key::F1) + c - int(KeyCode::F1));
  switch (code) {
    case KeyCode::Num0: return Key::Num0;
    case KeyCode::Left: return Key::LeftArrow;
    case KeyCode::Right: return Key::RightArrow;
    case KeyCode::Up: return Key::UpArrow;
    case KeyCode::Down: return Key::DownArrow;
    case KeyCode::Space: return Key::Space;
    case KeyCode::Return: return Key::Return;
    // A phone's back button does what Escape does on a desktop.
    case KeyCode::Escape:
    case KeyCode::Back: return Key::Escape;
    case KeyCode::Tab: return Key::Tab;
    case KeyCode::Backspace: return Key::Backspace;
    case KeyCode::LeftShift: return Key::LeftShift;
    case KeyCode::RightShift: return Key::RightShift;
    case KeyCode::LeftCtrl: return Key::LeftCtrl;
    case KeyCode::RightCtrl: return Key::RightCtrl;
    case KeyCode::LeftAlt: return Key::LeftAlt;
    case KeyCode::RightAlt: return Key::RightAlt;
    default: return std::nullopt;
  }
}

static_assert(int(GamepadAxis::RightTrigger) == int(PadAxis::RightTrigger) &&
                  int(PadAxis::Count) == int(GamepadAxis::RightTrigger) + 1,
              "the window's gamepad axes are the input layer's, in the same order");
static_assert(int(GamepadButton::DpadRight) == int(PadButton::DpadRight) &&
                  int(PadButton::Count) == int(GamepadButton::DpadRight) + 1,
              "the window's gamepad buttons are the input layer's, in the same order");

// The window's events, handed to the input layer; F3 and F11 are the
// window's own.
class InputBridge : public EventSink {
 public:
  InputBridge(Input& input, Window& window, Renderer& renderer) : input_(input), window_(window), renderer_(renderer) {}

  bool quit = false;

  void onKey(KeyCode code, bool down) override {
    if (std::optional<Key> key = keyFor(code)) input_.setKey(*key, down);
    if (!down) return;
    if (code == KeyCode::F3) renderer_.toggleStatsOverlay();
    if (code == KeyCode::F11) window_.setFullscreen(!window_.fullscreen());
  }
  void onMouseMotion(float dx, float dy, float x, float y) override {
    input_.addMouseDelta(dx, dy);
    input_.setMousePosition({x, y});
  }
  void onMouseButton(MouseButton button, bool down, float x, float y) override {
    input_.setMousePosition({x, y});
    switch (button) {
      case MouseButton::Left: input_.setMouseButton(Mouse::Left, down); break;
      case MouseButton::Middle: input_.setMouseButton(Mouse::Middle, down); break;
      case MouseButton::Right: input_.setMouseButton(Mouse::Right, down); break;
      default: break;
    }
  }
  void onTouch(std::int64_t id, TouchPhase phase, float x, float y) override {
    switch (phase) {
      case TouchPhase::Began: input_.pointerDown(id, {x, y}, id == kMouseTouchId); break;
      case TouchPhase::Moved: input_.pointerMove(id, {x, y}); break;
      case TouchPhase::Ended: input_.pointerUp(id, {x, y}); break;
    }
  }
  void onGamepadAxis(GamepadAxis axis, float value) override { input_.setGamepadAxis(PadAxis(axis), value); }
  void onGamepadButton(GamepadButton button, bool down) override { input_.setGamepadButton(PadButton(button), down); }
  void onGamepadConnected(bool, int count) override {
    // The last pad going leaves nothing behind held or pushed.
    if (count > 0) return;
    for (int a = 0; a < int(PadAxis::Count); ++a) input_.setGamepadAxis(PadAxis(a), 0.f);
    for (int b = 0; b < int(PadButton::Count); ++b) input_.setGamepadButton(PadButton(b), false);
  }
  void onQuit() override { quit = true; }

 private:
  Input& input_;
  Window& window_;
  Renderer& renderer_;
};

// What the window loop looks up once in each scene. Made the first time the
// loop meets a scene, it goes with the scene.
class WindowSceneLink : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  /// The interface system already given the input and textures.
  UiSystem* configuredUi = nullptr;
  /// The shown object tagged "Player", while there is one.
  Ref<Object> player;
  double nextPlayerSearch = 0;
  /// The component whose "onPauseButtonClick" the pause presses.
  Ref<Component> pauseTarget;

  bool playing() {
    const double now = scene().time().unscaledTime();
    Object* p = player.get();
    if ((!p || !p->activeInHierarchy()) && now >= nextPlayerSearch) {
      p = scene().findWithTag("Player");
      player = p;
      nextPlayerSearch = now + kPlayerSearchInterval;
    }
    return p && p->activeInHierarchy() && scene().time().timeScale() > 0.f;
  }

  // The scene's pause is an operation of one of its components, found by
  // name so the window code needs no game header.
  void pressPause() {
    Component* target = pauseTarget.get();
    if (!target || !target->object().activeInHierarchy()) {
      target = nullptr;
      for (Object* o : scene().allObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
          if (!target && c->type().operation("onPauseButtonClick")) target = c.get();
        if (target) break;
      }
      pauseTarget = target;
    }
    if (target) target->call("onPauseButtonClick", Value());
  }
};

struct FrameRecord {
  double seconds;
  float renderCpuMs;
  std::uint32_t drawCalls;
  std::uint32_t shadowDrawCalls;
};

std::string timingReport(std::vector<FrameRecord> frames, Size size) {
  // The first frame builds every drawing copy and is left out.
  if (frames.size() > 1) frames.erase(frames.begin());
  if (frames.empty()) return "no frames\n";
  std::vector<double> sorted;
  double mean = 0, cpu = 0, calls = 0, shadowCalls = 0;
  for (const FrameRecord& f : frames) {
    sorted.push_back(f.seconds);
    mean += f.seconds;
    cpu += f.renderCpuMs;
    calls += f.drawCalls;
    shadowCalls += f.shadowDrawCalls;
  }
  std::sort(sorted.begin(), sorted.end());
  const double n = double(frames.size());
  auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, std::size_t(p * (n - 1) + 0.5))]; };
  char line[512];
  std::snprintf(line, sizeof line,
                "window %dx%d, frames %zu: mean %.3f ms (%.1f fps), p50 %.3f ms, p95 %.3f ms\n"
                "per frame: render CPU %.3f ms, draw calls %.1f (shadow pass %.1f)\n",
                size.width, size.height, frames.size(), mean / n * 1e3, n / mean, pct(0.5) * 1e3, pct(0.95) * 1e3,
                cpu / n, calls / n, shadowCalls / n);
  return line;
}

}  // namespace

int runWindow(const Options& options, Engine& engine) {
  const bool screenshot = !options.screenshot.empty();
  // A run without a display still draws, offscreen, unless a driver was chosen.
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log& log = engine.log();

  std::string error;
  std::unique_ptr<Window> window = Window::create({.width = options.width,
                                                   .height = options.height,
                                                   .fullscreen = options.fullscreen,
                                                   .vsync = !screenshot && !options.timings,
                                                   .hidden = options.headless,
                                                   .mouseAsTouch = true,
                                                   .log = &log},
                                                  &error);
  if (!window) {
    std::fprintf(stderr,
                 "vaultline: cannot open the game window: %s\n"
                 "vaultline: run with --headless to play without a window\n",
                 error.c_str());
    return 1;
  }
  std::unique_ptr<Renderer> renderer =
      Renderer::create(*window, {.assetRoot = engine.assets().root(), .log = &log}, &error);
  if (!renderer) {
    std::fprintf(stderr, "vaultline: the window's GL context cannot draw the game: %s\n", error.c_str());
    return 1;
  }
  if (!loadInterfaceFont(&error)) log.info("interface text uses ImGui's own font: " + error);
  if (!options.input.empty())
    log.info("input scripts play in headless runs only; " + options.input.string() + " is not played");

  AudioDevice audio({.headless = options.headless, .log = &log});
  AudioSystem::setDevice(&audio);
  RenderSystem::setRenderer(renderer.get());
  renderer->setOverlay([&engine] {
    if (Scene* s = engine.scene())
      if (UiSystem* ui = s->findSystem<UiSystem>()) ui->draw();
  });

  // A touch screen (or --touch) starts the level with the on-screen controls.
  engine.input().setTouchScreen(options.touch || window->hasTouchScreen());
  InputBridge bridge(engine.input(), *window, *renderer);
  const InputName pauseName = engine.input().name("Pause");
  const std::uint64_t frameLimit = options.frames.value_or(screenshot ? 1 : 0);
  std::vector<FrameRecord> records;
  bool mouseCaptured = false;
  bool shot = false;
  int exitCode = 0;
  Clock::time_point last = Clock::now();

  for (std::uint64_t n = 0; frameLimit == 0 || n < frameLimit; ++n) {
    if (bridge.quit || engine.app().quitRequested()) break;
    const Clock::time_point now = Clock::now();
    // Screenshots step at the fixed frame time so they come out the same every run.
    const double dt = screenshot || n == 0 ? options.dt : std::chrono::duration<double>(now - last).count();
    last = now;

    engine.input().beginFrame(engine.time().frameCount(), float(dt));
    window->pollEvents(bridge);
    if (bridge.quit) break;

    if (Scene* scene = engine.scene()) {
      WindowSceneLink& link = scene->system<WindowSceneLink>();
      // A scene with no mesh renderer still gets its frame (and interface) drawn.
      scene->system<RenderSystem>();
      if (engine.input().buttonDown(pauseName)) link.pressPause();
      const bool capture = !options.headless && link.playing();
      if (capture != mouseCaptured) {
        mouseCaptured = capture;
        window->setRelativeMouse(capture);
        // Without the captured mouse, the left button also works the on-screen controls as a touch.
        window->setMouseAsTouch(!capture);
      }
      if (UiSystem* ui = scene->findSystem<UiSystem>()) {
        if (link.configuredUi != ui) {
          link.configuredUi = ui;
          ui->setInput(&engine.input());
          ui->setTextureLoader([r = renderer.get()](const std::string& path) { return r->interfaceTexture(path); });
        }
        const Size size = window->size();
        ui->setScreen(float(size.width), float(size.height), window->pixelRatio());
        ui->update();
      }
    }

    const std::uint64_t drawnBefore = RenderSystem::framesDrawn();
    engine.frame(dt);
    // No scene drew (none is running): the window still gets a cleared frame.
    if (RenderSystem::framesDrawn() == drawnBefore) {
      renderer->beginFrame({.drawSky = false});
      renderer->endFrame();
    }
    if (screenshot && n + 1 == frameLimit) {
      shot = true;
      if (!renderer->writePng(options.screenshot, &error)) {
        std::fprintf(stderr, "vaultline: %s\n", error.c_str());
        exitCode = 1;
      }
    }
    window->swap();
    if (options.timings) {
      const RenderStats& s = renderer->stats();
      records.push_back(
          {std::chrono::duration<double>(Clock::now() - now).count(), s.cpuMs, s.drawCalls, s.shadowDrawCalls});
    }
  }
  if (screenshot && !shot) {
    std::fprintf(stderr, "vaultline: the run ended after %llu frames, before the screenshot at frame %llu\n",
                 static_cast<unsigned long long>(engine.time().frameCount()),
                 static_cast<unsigned long long>(frameLimit));
    exitCode = 1;
  }
  if (options.timings) std::fputs(timingReport(records, window->drawableSize()).c_str(), stdout);
  if (!options.dump.empty() && !writeDump(engine, options.dump, error)) {
    std::fprintf(stderr, "vaultline: %s\n", error.c_str());
    exitCode = 1;
  }

  // The GL objects go with the renderer: nothing may use them afterwards.
  if (Scene* scene = engine.scene())
    if (UiSystem* ui = scene->findSystem<UiSystem>()) ui->setTextureLoader({});
  renderer->setOverlay({});
  RenderSystem::setRenderer(nullptr);
  AudioSystem::setDevice(nullptr);
  renderer.reset();
  window.reset();
  return exitCode;
}

}  // namespace vl
