#pragma once
// The headless dump: the final state of a run as JSON.

#include <filesystem>
#include <string>

namespace vl {

class Engine;

/// The dump as JSON text: frame, time, timeScale, fixedDeltaTime, scene,
/// objects (path, tag, active, world position and Euler rotation, every
/// registered field of every component), prefs and log.
std::string dumpJson(Engine& engine);

/// Writes the dump; false and error set when the file cannot be written.
bool writeDump(Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace vl
