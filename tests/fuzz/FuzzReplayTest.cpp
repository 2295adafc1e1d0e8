#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FuzzTargets.hpp"

namespace vl::fuzz {
namespace {

namespace fs = std::filesystem;

class FuzzReplay : public testing::TestWithParam<std::string> {
 protected:
  const Target& target() const { return *findTarget(GetParam()); }
};

// The seeds are the game's own files: every one is accepted, which also
// shows that the target reaches what it means to test.
TEST_P(FuzzReplay, EverySeedIsAccepted) {
  const std::vector<Seed> seeds = target().seeds();
  EXPECT_FALSE(seeds.empty());
  for (const Seed& seed : seeds) EXPECT_TRUE(target().run(seed.bytes)) << seed.name;
}

// Every input that once crashed the target (fuzz/regressions/<target>/) now
// runs to its end; a crash here stops the test with the file named above it.
TEST_P(FuzzReplay, EveryCrashFoundOnceRunsCleanly) {
  const fs::path dir = fs::path(VL_FUZZ_REGRESSIONS) / GetParam();
  if (!fs::is_directory(dir)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::cerr << "replaying " << file.string() << "\n";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    target().run(bytes.str());
  }
}

// libFuzzer refuses a whole dictionary for one empty or unquoted word.
TEST_P(FuzzReplay, TheDictionaryIsOneLibFuzzerReads) {
  std::istringstream lines(dictionary(target()));
  int words = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++words;
    EXPECT_GT(line.size(), 2u) << "an empty word";
    EXPECT_TRUE(line.front() == '"' && line.back() == '"') << line;
  }
  EXPECT_GT(words, 0);
}

std::vector<std::string> targetNames() {
  std::vector<std::string> names;
  for (const Target& t : targets()) names.push_back(t.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(targetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vl::fuzz
