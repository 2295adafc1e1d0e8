#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "MemoryUse.hpp"

namespace vl {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// What one step adds to each side of the counted heap, in bytes.
struct Added {
  double game = 0, libraries = 0;
};

Added addedBy(const std::function<void()>& step) {
  const std::optional<HeapUse> before = currentHeapUse();
  step();
  const std::optional<HeapUse> after = currentHeapUse();
  if (!before || !after) return {};
  return {(after->game - before->game) * kMiB, (after->libraries - before->libraries) * kMiB};
}

class HeapCount : public testing::Test {
 protected:
  void SetUp() override {
    if (!currentHeapUse()) GTEST_SKIP() << "new and delete are the sanitiser's in this build; nothing is counted";
  }
};

struct alignas(256) Wide {
  char bytes[1000];
};

// Each block counts on the side of whoever asked for it while it lives, and
// its delete takes off exactly what its new put on, aligned blocks included.
TEST_F(HeapCount, CountsEachBlockOnTheSideThatAskedForItUntilItIsFreed) {
  std::unique_ptr<char[]> game;
  std::unique_ptr<Wide[]> wide;
  void* interfaceBlock = nullptr;
  void* physicsBlock = nullptr;
  const struct {
    const char* what;
    std::function<void()> make, free;
    double game, libraries;
  } cases[] = {
      {"the game's new[]", [&] { game.reset(new char[3 << 20]); }, [&] { game.reset(); }, 3 << 20, 0},
      {"an aligned new[]", [&] { wide.reset(new Wide[4]); }, [&] { wide.reset(); }, 4 * sizeof(Wide), 0},
      {"the interface's allocation", [&] { interfaceBlock = ImGui::MemAlloc(1 << 20); },
       [&] { ImGui::MemFree(interfaceBlock); }, 1 << 20, 0},
      {"the physics library's allocation", [&] { physicsBlock = btAlignedAlloc(1 << 20, 16); },
       [&] { btAlignedFree(physicsBlock); }, 1 << 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Added made = addedBy(c.make);
    if (wide) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % alignof(Wide), 0u);
    }
    // The physics library asks for a little more than the block, to align it.
    EXPECT_NEAR(made.game, c.game, 64);
    EXPECT_NEAR(made.libraries, c.libraries, 64);
    const Added freed = addedBy(c.free);
    EXPECT_DOUBLE_EQ(freed.game, -made.game);
    EXPECT_DOUBLE_EQ(freed.libraries, -made.libraries);
  }
}

// The C++ library's path code is a shared library's: what it allocates is
// the libraries'.
TEST_F(HeapCount, CountsWhatASharedLibraryAsksForOnTheLibrariesSide) {
  std::filesystem::path normal;
  const Added made =
      addedBy([&] { normal = std::filesystem::path(std::string(4096, 'a') + "/b/../c").lexically_normal(); });
  EXPECT_GE(made.libraries, 4096);
  const Added freed = addedBy([&] { normal = std::filesystem::path(); });
  EXPECT_LT(freed.libraries, 0);
}

}  // namespace
}  // namespace vl
