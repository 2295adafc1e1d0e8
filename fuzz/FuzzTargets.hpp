#pragma once
// The fuzz targets: each takes the bytes of one file the game reads and does
// with them what the game does (parse, build, run a few frames). A fault shows
// as a crash, a sanitizer report or a failed check; bad bytes alone only make
// error messages. The same functions run under libFuzzer (fuzz/FuzzMain.cpp)
// and in the ordinary tests, which replay the seeds and every crash found
// (fuzz/regressions/<target>/).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vl::fuzz {

/// One seed of a target's corpus: a file name and its bytes.
struct Seed {
  std::string name;
  std::string bytes;
};

struct Target {
  /// "scene", "template", ...: the fuzzer is fuzz_<name>.
  const char* name;
  /// What the target feeds its bytes to.
  const char* what;
  /// Runs one input; true when the game accepted it (it parsed, and what
  /// was built from it was played), false when it was refused with errors.
  bool (*run)(std::string_view bytes);
  /// The target's seeds: the game's own files of that kind.
  std::vector<Seed> (*seeds)();
};

/// Every target, in a fixed order.
const std::vector<Target>& targets();
/// The target of that name, or null.
const Target* findTarget(std::string_view name);

/// A libFuzzer dictionary for the target: the syntax of its format, every key
/// and string of its seeds, and the names the game registers (components,
/// fields, operations, keys).
std::string dictionary(const Target& target);

}  // namespace vl::fuzz
