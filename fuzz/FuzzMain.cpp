// One fuzz target under libFuzzer: VL_FUZZ_TARGET names it. Refused inputs
// are as welcome as accepted ones.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.hpp"

namespace {
const vl::fuzz::Target& target() {
  static const vl::fuzz::Target* t = [] {
    const vl::fuzz::Target* found = vl::fuzz::findTarget(VL_FUZZ_TARGET);
    if (!found) {
      std::fprintf(stderr, "no fuzz target named %s\n", VL_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  return *t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  target().run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
