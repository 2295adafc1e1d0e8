#pragma once
// The frame loop of every run, with two front ends: the game window (the
// window, its renderer and the sound device; WindowRunner.cpp) and the
// fixed-step headless run. Whatever the front end, a frame goes the same way:
//
//  1. The frame's input begins (Input::beginFrame) with the frame's time.
//  2. The front end's events come in (the window's keys, mouse, touches and
//     pads; nothing headless).
//  3. The input script's frame is applied, then its calls due on the frame
//     run in the order of their lines.
//  4. The scene's on-screen joysticks and look pads take the script's values.
//  5. A press of "Pause" calls the scene's pause.
//  6. The interface lays out and routes the frame's presses (UiSystem::update).
//  7. The engine's frame: the scene's frame, then a scene change that is due.
//  8. The front end shows the frame (the window draws a frame when no scene
//     did, writes the screenshot, swaps).
//
// --timings measures all of it, 1 to 8. After the last frame come the timing
// report and then the dump.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MemoryUse.hpp"
#include "Options.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/InputScript.hpp"

namespace vl {

class Engine;
class InputScriptPlayer;
class RunSession;
class UiSystem;
class UiTouchLookPad;
class VariableJoystick;

/// What the frame loop looks up once in each scene: set up the first time a
/// run meets the scene (again by a later run), it goes with the scene.
class LoopSceneLink : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  /// The run that set the link up.
  std::uint64_t run = 0;
  /// The scene's interface, given the run's input.
  UiSystem* ui = nullptr;
  /// The on-screen joysticks and look pads that take a script's values
  /// (looked up only when a script plays).
  std::vector<Ref<VariableJoystick>> joysticks;
  std::vector<Ref<UiTouchLookPad>> lookPads;

  /// A shown object tagged "Player" is there with every component of it
  /// enabled, and time runs: the game is being played, not paused, finished
  /// (the finish switches the player's movement off) or in a menu.
  bool playing();
  /// Calls the scene's pause: the operation "onPauseButtonClick" of the first
  /// shown component that has one, found by name so no game header is needed.
  void pressPause();

 private:
  Ref<Object> player_;
  double nextPlayerSearch_ = 0;
  Ref<Component> pauseTarget_;
};

/// The drawing figures of one frame (none headless).
struct DrawFigures {
  float renderCpuMs = 0.f;
  std::uint32_t drawCalls = 0;
  std::uint32_t shadowDrawCalls = 0;
};

/// What differs between the window and a headless run.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// How many frames a run without --frames lasts; 0: until the window is
  /// closed or the game quits.
  virtual std::uint64_t defaultFrames() const = 0;
  /// The time of this run's frame n (counted from 0), seconds.
  virtual double frameTime(std::uint64_t n) = 0;
  /// Hands the platform's events of the frame to the input layer; false ends
  /// the run before the frame (the window was closed).
  virtual bool pollEvents() { return true; }
  /// Before pollEvents: whether the player's input goes to the game this
  /// frame. Off while a best run watched from the pause menu plays: then only
  /// the keys and buttons of "Pause" and "Restart" pass.
  virtual void liveInput(bool on) { (void)on; }
  /// The first time this run meets a scene, once its interface has the input.
  virtual void sceneStarted(Scene& scene, LoopSceneLink& link) {
    (void)scene;
    (void)link;
  }
  /// Just before the interface update of each frame.
  virtual void beforeInterface(Scene& scene, LoopSceneLink& link) {
    (void)scene;
    (void)link;
  }
  /// After the engine's frame: shows it. sceneDrew: a running scene drew it;
  /// last: the run's last frame (by --frames).
  virtual void present(bool sceneDrew, bool last) {
    (void)sceneDrew;
    (void)last;
  }
  /// The front end draws: the timing report gives the drawing figures and
  /// leaves out the first frame, which builds every drawing copy.
  virtual bool draws() const { return false; }
  /// The drawing figures of the frame just shown.
  virtual DrawFigures drawFigures() const { return {}; }
  /// What the timing report starts with ("window 1280x720, ").
  virtual std::string timingTitle() const { return {}; }
  /// After the last frame; the exit code of the front end's own work (1:
  /// the screenshot was not written).
  virtual int finish() { return 0; }
};

/// One run's frames of the engine's scenes through a front end.
class FrameLoop {
 public:
  /// session: records the levels played, or plays a replay (none: neither).
  FrameLoop(const Options& options, Engine& engine, RunSession* session = nullptr);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  /// Reads the input script of --input, if one is given; false (and the
  /// message on stderr, and in problem) when it cannot be read.
  bool readScript(std::string* problem = nullptr);
  /// An input script or a replay plays: the window's input is left out.
  bool scripted() const;
  /// The screen the input script's touches are written for, if it names one.
  std::optional<ScriptScreen> scriptScreen() const;

  /// Runs frames until --frames have run (or the front end's default), the
  /// front end ends the run or the game quits; then prints the timings and
  /// writes the dump. Returns the exit code: 1 when a script call failed,
  /// the dump could not be written or the front end's work failed.
  int run(FrontEnd& front);

 private:
  LoopSceneLink& linkFor(Scene& scene, FrontEnd& front);

  const Options& options_;
  Engine& engine_;
  const std::uint64_t run_;
  RunSession* session_;
  std::unique_ptr<InputScriptPlayer> player_;
  std::string scriptName_;
  // With --timings: resident memory when the loop was made, before any window.
  std::optional<MemoryUse> memoryAtStart_;
};

/// The headless run: no window or sound device, every frame --dt long,
/// 1 frame unless --frames says otherwise. Returns the exit code.
int runHeadless(const Options& options, Engine& engine, RunSession* session = nullptr);

}  // namespace vl
