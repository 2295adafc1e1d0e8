#pragma once
// Runs the game as the command line asks: listing or validating scenes, a
// headless run for tests and replays, or the game window.

#include "Options.hpp"

namespace vl {

class Assets;
class Engine;

/// Registers every component type of the engine and the game (once).
void registerAllComponents();
/// Registers every asset kind of the engine and the game.
void registerAllAssets(Assets& assets);

/// Runs; returns the process exit code.
int run(const Options& options, const char* argv0);

}  // namespace vl
