// fuzz_tool: what tools/fuzz.sh needs besides the fuzzers themselves.
//   fuzz_tool list                 the targets, one a line, with what each does
//   fuzz_tool seeds TARGET DIR     writes the target's seeds into DIR
//   fuzz_tool dict TARGET FILE     writes the target's dictionary

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTargets.hpp"

namespace {

int usage() {
  std::fputs("usage: fuzz_tool list | seeds TARGET DIR | dict TARGET FILE\n", stderr);
  return 2;
}

bool write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) {
    for (const vl::fuzz::Target& t : vl::fuzz::targets()) std::printf("%s\t%s\n", t.name, t.what);
    return 0;
  }
  if (argc != 4 || (command != "seeds" && command != "dict")) return usage();
  const vl::fuzz::Target* target = vl::fuzz::findTarget(argv[2]);
  if (!target) {
    std::fprintf(stderr, "fuzz_tool: no target named \"%s\" (fuzz_tool list names them)\n", argv[2]);
    return 2;
  }
  const std::filesystem::path out = argv[3];
  if (command == "dict") {
    if (write(out, vl::fuzz::dictionary(*target))) return 0;
    std::fprintf(stderr, "fuzz_tool: cannot write %s\n", out.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const vl::fuzz::Seed& seed : target->seeds()) {
    if (!write(out / seed.name, seed.bytes)) {
      std::fprintf(stderr, "fuzz_tool: cannot write %s\n", (out / seed.name).c_str());
      return 1;
    }
  }
  return 0;
}
