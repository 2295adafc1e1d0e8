#include "platform/prefs/DataDir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vl {

namespace {

// The XDG rules ignore relative paths in these variables.
bool usable(const char* dir) { return dir && dir[0] == '/'; }

}  // namespace

std::filesystem::path dataDirFrom(const char* xdgDataHome, const char* home) {
  if (usable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "vaultline";
  if (usable(home)) return std::filesystem::path(home) / ".local" / "share" / "vaultline";
  return {};
}

std::filesystem::path defaultDataDir() {
  const char* home = std::getenv("HOME");
  std::string fromPasswd;
  if (!usable(home)) {
    // Services and some launchers start us without HOME; the account still has one.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      fromPasswd = found->pw_dir;
    home = fromPasswd.c_str();
  }
  return dataDirFrom(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace vl
