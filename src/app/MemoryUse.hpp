#pragma once
// What this process keeps resident, by kind, from the kernel's own list of its
// mappings: the game's allocations apart from the GL driver's libraries.

#include <optional>
#include <string>
#include <string_view>

namespace vl {

/// Resident memory in MiB.
struct MemoryUse {
  /// Everything resident.
  double resident = 0;
  /// Memory with no file behind it: the heap, the stacks and every other
  /// allocation (the GL driver's own included).
  double anonymous = 0;
  /// The GL driver's libraries: anything under a dri/ folder, LLVM (a
  /// software driver's compiler), libGL, libEGL, libGLX, libglapi, libgallium.
  double driverFiles = 0;
  /// The game's program and every other file mapped.
  double otherFiles = 0;
};

/// The figures of a text in the form of /proc/<pid>/smaps.
MemoryUse memoryUseOf(std::string_view smaps);
/// This process's figures now; nothing where /proc is not to be read.
std::optional<MemoryUse> currentMemoryUse();
/// One line for --timings: the figures now, and the anonymous memory at the
/// start of the run, before any window or GL driver.
std::string memoryReport(const MemoryUse& now, const MemoryUse& atStart);

}  // namespace vl
