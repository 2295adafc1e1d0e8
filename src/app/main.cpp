// vaultline: the game, in its window or headless.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Dump.hpp"
#include "Options.hpp"
#include "Runner.hpp"
#include "StartClock.hpp"

int main(int argc, char** argv) {
  vl::startClockBegin();
  // Skips the program's own path, which goes to run separately below.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = vl::parseOptions(args, error);
  // A rejected command line ends with exit code 2 and its reason on stderr; help is tested before
  // version, so it wins when both are set.
  if (!options) {
    std::fprintf(stderr, "vaultline: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(vl::usageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("vaultline %s\n", VL_VERSION);
    return 0;
  }
  return vl::run(*options, argv[0]);
}
