#pragma once
// Where the game keeps its data on the player's machine when the command line
// gives no --data-dir.

#include <filesystem>

namespace vl {

/// $XDG_DATA_HOME/vaultline, or ~/.local/share/vaultline when XDG_DATA_HOME is
/// unset, empty or relative. Empty when no home folder can be found either.
std::filesystem::path defaultDataDir();

/// The same rule from given values (null or empty means unset).
std::filesystem::path dataDirFrom(const char* xdgDataHome, const char* home);

}  // namespace vl
