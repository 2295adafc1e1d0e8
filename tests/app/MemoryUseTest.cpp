#include <gtest/gtest.h>

#include "MemoryUse.hpp"

namespace vl {
namespace {

// Each mapping's resident size goes to its kind; other lines and the sizes
// that are not Rss count for nothing.
TEST(MemoryUse, SortsEachMappingsResidentSizeByWhatIsBehindIt) {
  const char* smaps =
      "55d0c4a1e000-55d0c4a3f000 r-xp 00001000 fd:01 1234   /opt/game/vaultline\n"
      "Size:               4096 kB\n"
      "Rss:                2048 kB\n"
      "Pss:                1024 kB\n"
      "55d0c5000000-55d0c6000000 rw-p 00000000 00:00 0      [heap]\n"
      "Rss:                3072 kB\n"
      "7f0000000000-7f0000100000 rw-p 00000000 00:00 0 \n"
      "Rss:                1024 kB\n"
      "7f0000100000-7f0000200000 r-xp 00000000 fd:01 99     /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "Rss:                5120 kB\n"
      "VmFlags: rd ex mr mw me\n"
      "7f0000200000-7f0000300000 r-xp 00000000 fd:01 98     /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
      "Rss:                1024 kB\n"
      "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0      [stack]\n"
      "Rss:                 512 kB\n";
  const MemoryUse use = memoryUseOf(smaps);
  EXPECT_DOUBLE_EQ(use.resident, 12.5);
  EXPECT_DOUBLE_EQ(use.anonymous, 4.5);
  EXPECT_DOUBLE_EQ(use.driverFiles, 6.0);
  EXPECT_DOUBLE_EQ(use.otherFiles, 2.0);

  const MemoryUse none = memoryUseOf("");
  EXPECT_DOUBLE_EQ(none.resident, 0.0);
  EXPECT_TRUE(currentMemoryUse().has_value());
  EXPECT_GT(currentMemoryUse()->anonymous, 0.0);
}

// With the heap counted the anonymous memory is split into the game's own
// heap and the rest; without, the line leaves the split out.
TEST(MemoryUse, ReportSplitsTheAnonymousMemoryWhenTheHeapIsCounted) {
  const MemoryUse now{.resident = 100, .anonymous = 50, .driverFiles = 40, .otherFiles = 10};
  const MemoryUse start{.resident = 20, .anonymous = 8};
  const std::string split = memoryReport(now, start, HeapUse{.game = 12.25, .libraries = 0.5});
  EXPECT_NE(split.find("anonymous 50.0 MiB (8.0 MiB when the run began"), std::string::npos) << split;
  EXPECT_NE(split.find("the game's own heap 12.2 MiB, the rest 37.8 MiB"), std::string::npos) << split;
  EXPECT_NE(split.find("the libraries' C++ heap 0.5 MiB"), std::string::npos) << split;
  EXPECT_EQ(memoryReport(now, start, std::nullopt).find("own heap"), std::string::npos);
}

}  // namespace
}  // namespace vl
