#include "WindowRunner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "FrameLoop.hpp"
#include "LiveInputGate.hpp"
#include "Runner.hpp"
#include "StartClock.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiFonts.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"
#include "settings/DisplaySettings.hpp"

namespace vl {

namespace {

using Clock = std::chrono::steady_clock;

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
// window's own. Without an input layer (while a script plays, the script is
// the game's only input) only those two and closing the window count. While
// a watched best run plays, the gate lets only the pause's and the restart's
// keys and buttons, and touches, through.
class InputBridge : public EventSink {
 public:
  InputBridge(Input* input, Window& window, Renderer& renderer) : input_(input), window_(window), renderer_(renderer) {
    if (input) gate_.emplace(*input);
  }

  bool quit = false;
  /// What F11 does in a run the player plays (the display choice); without
  /// it, F11 switches the window alone.
  std::function<void()> fullscreenKey;

  void setLive(bool on) {
    if (gate_) gate_->setOpen(on);
  }

  void onKey(KeyCode code, bool down) override {
    if (input_)
      if (std::optional<Key> key = keyFor(code); key && gate_->passes(*key)) input_->setKey(*key, down);
    if (!down) return;
    if (code == KeyCode::F3) renderer_.toggleStatsOverlay();
    if (code == KeyCode::F11) {
      if (fullscreenKey)
        fullscreenKey();
      else
        window_.setFullscreen(!window_.fullscreen());
    }
  }
  void onMouseMotion(float dx, float dy, float x, float y) override {
    if (!input_ || !gate_->passesPointer()) return;
    input_->addMouseDelta(dx, dy);
    input_->setMousePosition({x, y});
  }
  void onMouseButton(MouseButton button, bool down, float x, float y) override {
    if (!input_ || !gate_->passesPointer()) return;
    input_->setMousePosition({x, y});
    switch (button) {
      case MouseButton::Left: input_->setMouseButton(Mouse::Left, down); break;
      case MouseButton::Middle: input_->setMouseButton(Mouse::Middle, down); break;
      case MouseButton::Right: input_->setMouseButton(Mouse::Right, down); break;
      default: break;
    }
  }
  void onTouch(std::int64_t id, TouchPhase phase, float x, float y) override {
    if (!input_) return;
    switch (phase) {
      case TouchPhase::Began: input_->pointerDown(id, {x, y}, id == kMouseTouchId); break;
      case TouchPhase::Moved: input_->pointerMove(id, {x, y}); break;
      case TouchPhase::Ended: input_->pointerUp(id, {x, y}); break;
    }
  }
  void onGamepadAxis(GamepadAxis axis, float value) override {
    if (input_ && gate_->passesPointer()) input_->setGamepadAxis(PadAxis(axis), value);
  }
  void onGamepadButton(GamepadButton button, bool down) override {
    if (input_ && gate_->passes(PadButton(button))) input_->setGamepadButton(PadButton(button), down);
  }
  void onGamepadConnected(bool, int count) override {
    // The last pad going leaves nothing behind held or pushed.
    if (!input_ || count > 0) return;
    for (int a = 0; a < int(PadAxis::Count); ++a) input_->setGamepadAxis(PadAxis(a), 0.f);
    for (int b = 0; b < int(PadButton::Count); ++b) input_->setGamepadButton(PadButton(b), false);
  }
  void onQuit() override { quit = true; }

 private:
  Input* input_;
  Window& window_;
  Renderer& renderer_;
  // With the input layer, and only then.
  std::optional<LiveInputGate> gate_;
};

// The window front end of the frame loop: the window's events in, the frame
// drawn and shown, the screenshot written.
class WindowFront : public FrontEnd {
 public:
  WindowFront(const Options& options, Engine& engine, Window& window, Renderer& renderer, bool scripted)
      : options_(options),
        engine_(engine),
        window_(window),
        renderer_(renderer),
        bridge_(scripted ? nullptr : &engine.input(), window, renderer),
        scripted_(scripted),
        screenshot_(!options.screenshot.empty()),
        playersDisplay_(!screenshot_ && !scripted && !options.timings && !options.headless) {
    // F11 makes a display choice like the settings' page: from the one in
    // force, stored, shown on the page, taken up at the next frame.
    if (playersDisplay_)
      bridge_.fullscreenKey = [this] {
        RenderSettings::display = fullscreenToggled(RenderSettings::display);
        storeDisplayChoice(engine_.prefs(), RenderSettings::display);
      };
    takeUpDisplay();
  }

  std::uint64_t defaultFrames() const override { return screenshot_ ? 1 : 0; }

  double frameTime(std::uint64_t n) override {
    const Clock::time_point now = Clock::now();
    // Whole microseconds, so that a recorded run keeps each frame time in a few bytes.
    const double real = std::round(std::chrono::duration<double>(now - last_).count() * 1e6) / 1e6;
    last_ = now;
    // Screenshots and scripts step at the fixed frame time, so they come out
    // as in a headless run, every run.
    return screenshot_ || scripted_ || n == 0 ? options_.dt : real;
  }

  void liveInput(bool on) override { bridge_.setLive(on); }

  bool pollEvents() override {
    // From the second frame on, the driver builds its code for the kinds of
    // item the first frame did not draw, one a frame, before the level can
    // show them.
    if (warming_ && window_.swapCount() > 0) warming_ = renderer_.warmUpMore();
    takeUpDisplay();
    window_.pollEvents(bridge_);
    return !bridge_.quit;
  }

  void sceneStarted(Scene& scene, LoopSceneLink& link) override {
    // A scene with no mesh renderer still gets its frame (and interface) drawn.
    scene.system<RenderSystem>();
    link.ui->setTextureLoader([r = &renderer_](const std::string& path) { return r->interfaceTexture(path); });
  }

  void beforeInterface(Scene&, LoopSceneLink& link) override {
    const bool capture = !options_.headless && !scripted_ && link.playing();
    if (capture != mouseCaptured_) {
      mouseCaptured_ = capture;
      window_.setRelativeMouse(capture);
      // Without the captured mouse, the left button also works the on-screen controls as a touch.
      window_.setMouseAsTouch(!capture);
    }
    const Size size = window_.size();
    link.ui->setScreen(float(size.width), float(size.height), window_.pixelRatio());
  }

  void present(bool sceneDrew, bool last) override {
    // No scene drew (none is running): the window still gets a cleared frame.
    if (!sceneDrew) {
      renderer_.beginFrame({.drawSky = false});
      renderer_.endFrame();
    }
    if (screenshot_ && last) {
      shot_ = true;
      std::string error;
      if (!renderer_.writePng(options_.screenshot, &error)) {
        std::fprintf(stderr, "vaultline: %s\n", error.c_str());
        failed_ = true;
      }
    }
    window_.swap();
    holdToFrameCap();
  }

  bool draws() const override { return true; }
  DrawFigures drawFigures() const override {
    const RenderStats& s = renderer_.stats();
    return {s.cpuMs, s.drawCalls, s.shadowDrawCalls};
  }
  std::string timingTitle() const override {
    const Size size = window_.drawableSize();
    return "window " + std::to_string(size.width) + "x" + std::to_string(size.height) + ", ";
  }

  int finish() override {
    if (screenshot_ && !shot_) {
      std::fprintf(stderr, "vaultline: the run ended after %llu frames, before the screenshot at frame %llu\n",
                   static_cast<unsigned long long>(engine_.time().frameCount()),
                   static_cast<unsigned long long>(options_.frames.value_or(1)));
      failed_ = true;
    }
    return failed_ ? 1 : 0;
  }

 private:
  const Options& options_;
  Engine& engine_;
  Window& window_;
  Renderer& renderer_;
  InputBridge bridge_;
  const bool scripted_;
  const bool screenshot_;
  Clock::time_point last_ = Clock::now();
  bool mouseCaptured_ = false;
  bool warming_ = true;
  bool shot_ = false;
  bool failed_ = false;
  // The player's display choice is the window's only in a run the player
  // plays: screenshots keep their size, scripts and --timings their pace.
  const bool playersDisplay_;
  std::optional<DisplayChoice> display_;
  Clock::time_point shown_ = Clock::now();

  // A changed choice (the settings' display page) is put in force.
  void takeUpDisplay() {
    if (!playersDisplay_ || display_ == RenderSettings::display) return;
    const DisplayChoice& want = RenderSettings::display;
    if (!display_ || display_->mode != want.mode)
      if (!window_.setMode(want.mode)) engine_.log().info("the window cannot change its mode here");
    if (!display_ || display_->vsync != want.vsync)
      if (!window_.setVsync(want.vsync) && want.vsync) engine_.log().info("vsync is not available");
    display_ = want;
  }

  // With a cap, a frame shown early waits out the rest of its share of the second.
  void holdToFrameCap() {
    const Clock::time_point now = Clock::now();
    if (!display_ || display_->frameCap <= 0) {
      shown_ = now;
      return;
    }
    const auto share =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / display_->frameCap));
    const Clock::time_point due = shown_ + share;
    if (now < due) std::this_thread::sleep_until(due);
    shown_ = now < due ? due : now;
  }
};

}  // namespace

namespace {

// The screen of a run that cannot start: a canvas over the whole window with
// a title, the lines and how to leave.
void buildStartProblem(Scene& scene, const std::vector<std::string>& lines) {
  scene.beginBuild();
  Object* root = scene.createObject("StartProblem");
  root->addComponent<Canvas>()->setMatchMode(CanvasMatchMode::ShorterSide);
  auto* full = root->addComponent<UiRect>();
  full->anchorMin = Vec2(0.f);
  full->anchorMax = Vec2(1.f);
  full->sizeDelta = Vec2(0.f);
  root->addComponent<UiImage>()->color = {0.08f, 0.09f, 0.12f, 1.f};
  auto text = [&](const char* name, const std::string& words, float size, float y, float height) {
    Object* o = scene.createObject(name, root);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = Vec2(0.5f);
    r->anchoredPosition = {0.f, y};
    r->sizeDelta = {1600.f, height};
    auto* t = o->addComponent<UiText>();
    t->text = words;
    t->fontSize = size;
    t->color = {1.f, 1.f, 1.f, 1.f};
  };
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
  text("Title", "The game cannot start", 64.f, 300.f, 120.f);
  text("Problem", all, 36.f, 0.f, 420.f);
  text("Leave", "Close the window to quit.", 36.f, -300.f, 80.f);
  scene.endBuild({root});
}

}  // namespace

void showStartProblem(const Options& options, const std::filesystem::path& assets,
                      const std::vector<std::string>& lines) {
  if (options.headless && options.screenshot.empty()) return;
  EngineDef def;
  def.assetRoot = assets;
  def.memoryPrefs = true;  // the player's settings are read, never written
  def.registerAssets = registerAllAssets;
  Engine engine(def);
  buildStartProblem(engine.scenes().replaceWithEmpty("StartProblem"), lines);
  // The screen alone: no script, replay or dump of the run that did not start.
  Options shown;
  shown.headless = options.headless;
  shown.frames = options.frames;
  shown.screenshot = options.screenshot;
  shown.width = options.width;
  shown.height = options.height;
  shown.fullscreen = options.fullscreen;
  shown.touch = options.touch;
  runWindow(shown, engine);
}

int sceneCannotStart(const Options& options, Engine& engine, const std::string& scene) {
  std::fprintf(stderr, "vaultline: cannot start scene \"%s\" (see the lines above)\n", scene.c_str());
  std::vector<std::string> lines = {"cannot start scene \"" + scene + "\""};
  for (const LogLine& line : engine.log().lines())
    if (line.level == LogLevel::Error) lines.push_back(line.text);
  showStartProblem(options, engine.assets().root(), lines);
  return 2;
}

int runWindow(const Options& options, Engine& engine, RunSession* session, const std::string& firstScene) {
  FrameLoop loop(options, engine, session);
  if (std::string problem; !loop.readScript(&problem)) {
    showStartProblem(options, engine.assets().root(), {problem});
    return 2;
  }
  Log& log = engine.log();
  // Opening the window starts the GL driver, the longest part of the start:
  // meanwhile the first scene is read on one worker and the sound device
  // opens on another.
  if (!firstScene.empty()) engine.scenes().prepareAhead(firstScene);
  std::unique_ptr<AudioDevice> audio;
  std::jthread audioOpening(
      [&] { audio = std::make_unique<AudioDevice>(AudioDeviceDef{.headless = options.headless, .log = &log}); });
  const bool screenshot = !options.screenshot.empty();
  // A run without a display still draws, offscreen, unless a driver was chosen.
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The display the player chose last time; --fullscreen asks for the
  // borderless screen this once.
  RenderSettings::display = storedDisplayChoice(engine.prefs());
  if (options.fullscreen) RenderSettings::display.mode = WindowMode::Borderless;
  RenderSettings::displayTakenUp = true;

  // A script's touches are at window pixels of its screen: the window takes that size.
  const std::optional<ScriptScreen> scriptScreen = loop.scriptScreen();
  std::string error;
  std::unique_ptr<Window> window = Window::create({.width = scriptScreen ? scriptScreen->width : options.width,
                                                   .height = scriptScreen ? scriptScreen->height : options.height,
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
  startClockMark("window open");
  if (scriptScreen) {
    const Size size = window->size();
    if (size.width != scriptScreen->width || size.height != scriptScreen->height)
      std::fprintf(stderr,
                   "vaultline: the input script's touches are for a %dx%d screen, but the window is %dx%d: "
                   "they may miss the on-screen controls\n",
                   scriptScreen->width, scriptScreen->height, size.width, size.height);
  }
  std::unique_ptr<Renderer> renderer =
      Renderer::create(*window, {.assetRoot = engine.assets().root(), .log = &log}, &error);
  if (!renderer) {
    std::fprintf(stderr, "vaultline: the window's GL context cannot draw the game: %s\n", error.c_str());
    return 1;
  }
  startClockMark("renderer made");
  if (!loadInterfaceFont(&error)) log.info("interface text uses ImGui's own font: " + error);
  if (!firstScene.empty()) {
    const bool loaded = engine.scenes().loadNow(firstScene);
    startClockMark("scene loaded");
    if (!loaded) {
      // The problem's screen opens a window of its own.
      renderer.reset();
      window.reset();
      return sceneCannotStart(options, engine, firstScene);
    }
  }
  // A touch screen (or --touch) starts the level with the on-screen controls.
  engine.input().setTouchScreen(options.touch || window->hasTouchScreen());

  audioOpening.join();
  RunDevices& devices = engine.devices();
  devices.setAudio(audio.get());
  devices.setRenderer(renderer.get());
  renderer->setOverlay([&engine] {
    if (Scene* s = engine.scene())
      if (UiSystem* ui = s->findSystem<UiSystem>()) ui->draw();
  });

  int exitCode = 0;
  {
    WindowFront front(options, engine, *window, *renderer, loop.scripted());
    exitCode = loop.run(front);
  }

  // The GL objects go with the renderer: nothing may use them afterwards.
  if (Scene* scene = engine.scene())
    if (UiSystem* ui = scene->findSystem<UiSystem>()) ui->setTextureLoader({});
  renderer->setOverlay({});
  devices.setRenderer(nullptr);
  devices.setAudio(nullptr);
  renderer.reset();
  window.reset();
  return exitCode;
}

}  // namespace vl
