#pragma once
// The game in its window: the window and renderer, the sound device and the
// window's events, as the window front end of the frame loop (FrameLoop.hpp).
// With --input the script plays as it does headless: every frame --dt long,
// the script the only input. With --screenshot it runs a fixed number of
// frames at the fixed frame time and writes the last one as a PNG
// (SDL_VIDEODRIVER=offscreen needs no display). A replay plays its own
// frame times and input, whatever the display's rate.

#include <filesystem>
#include <string>
#include <vector>

#include "Options.hpp"

namespace vl {

class Engine;
class RunSession;

/// Runs the engine's current scene in a window until the window is closed,
/// the game asks to quit or --frames have run; returns the exit code (2 for
/// an unreadable input script or a first scene that cannot start; 1 when no
/// window or renderer could be made, a script call failed, or the screenshot
/// or dump was not written). With firstScene, that scene is read while the
/// window opens and started before the first frame, in place of the current
/// one.
int runWindow(const Options& options, Engine& engine, RunSession* session = nullptr,
              const std::string& firstScene = {});

/// A run that cannot start (a bad --replay or --input, a scene that does not
/// load) shows why in the game's window too: the lines on a screen of their
/// own until the player closes the window (or --frames have run; with
/// --screenshot, the picture is of that screen). The caller prints the lines
/// and keeps its exit code; without a window this does nothing more.
void showStartProblem(const Options& options, const std::filesystem::path& assets,
                      const std::vector<std::string>& lines);

/// A first scene that cannot start: says so on stderr and, with the log's
/// errors, in the window (showStartProblem). Returns the exit code, 2.
int sceneCannotStart(const Options& options, Engine& engine, const std::string& scene);

}  // namespace vl
