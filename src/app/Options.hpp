#pragma once
// The command line of the `vaultline` executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vl {

/// What the command line asked for.
struct Options {
  bool help = false;
  bool version = false;
  bool listScenes = false;
  bool validate = false;
  bool headless = false;
  bool fullscreen = false;
  bool touch = false;                   ///< play as on a touch screen
  bool timings = false;                 ///< print frame-time figures at the end
  std::string scene;                    ///< empty: the first scene of the scene list
  std::vector<std::string> bakeNav;     ///< scenes whose navigation mesh to bake
  bool bakeNavAll = false;              ///< bake every scene of the list with agents
  std::optional<std::uint64_t> frames;  ///< stop after this many frames
  double dt = 1.0 / 60.0;               ///< headless frame time, seconds
  std::uint64_t seed = 1;
  std::filesystem::path input;       ///< input script
  std::filesystem::path replay;      ///< recorded run to play back
  std::filesystem::path dataDir;     ///< preferences and logs
  std::filesystem::path dump;        ///< final state as JSON
  std::filesystem::path screenshot;  ///< PNG after the last frame
  std::filesystem::path assets;      ///< asset folder (default: the game's own)
  int width = 1280, height = 720;
};

/// Parses argv; on a bad argument returns nullopt and sets error to a line
/// that names the argument and says what would be right.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
std::string usageText();

}  // namespace vl
