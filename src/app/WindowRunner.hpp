#pragma once
// The game in its window: the window and renderer, the sound device, the
// window's events fed to the input layer, and the frame loop. With
// --screenshot it runs a fixed number of frames at the fixed frame time and
// writes the last one as a PNG (SDL_VIDEODRIVER=offscreen needs no display).

#include "Options.hpp"

namespace vl {

class Engine;

/// Runs the engine's current scene in a window until the window is closed,
/// the game asks to quit or --frames have run; returns the exit code (1 when
/// no window or renderer could be made, or the screenshot not written).
int runWindow(const Options& options, Engine& engine);

}  // namespace vl
