#pragma once
// What this process keeps resident, by kind, from the kernel's own list of its
// mappings: the game's allocations apart from the GL driver's libraries.

#include <cstdint>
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

/// The C++ heap in MiB allocated and not yet freed, by who asked for it, as
/// the game's executable counts it (HeapCount.cpp). Part of the anonymous
/// memory above.
struct HeapUse {
  /// The game's own: its code (the engine and the C++ library's templates it
  /// uses), the interface's and the physics library's allocations.
  double game = 0;
  /// Calls from the shared libraries: the GL driver's shader compiler, the
  /// C++ library's own compiled code (paths), the sound library.
  double libraries = 0;
};

namespace heap_detail {
enum class Side : std::uint8_t { Game, Libraries };
/// Counts bytes allocated (positive) or freed (negative) on one side.
void add(Side side, std::int64_t bytes) noexcept;
/// Called once by the counting operator new; until then nothing is counted.
void setCounting() noexcept;
}  // namespace heap_detail

/// The heap's figures now; nothing where this program does not count them
/// (the tests, sanitised builds).
std::optional<HeapUse> currentHeapUse();

/// The figures of a text in the form of /proc/<pid>/smaps.
MemoryUse memoryUseOf(std::string_view smaps);
/// This process's figures now; nothing where /proc is not to be read.
std::optional<MemoryUse> currentMemoryUse();
/// One line for --timings: the figures now, the anonymous memory at the
/// start of the run, before any window or GL driver, and of the anonymous
/// memory the game's own heap and the rest (the GL driver's buffers and
/// compiled shaders, the libraries' own allocations) when the heap is counted.
std::string memoryReport(const MemoryUse& now, const MemoryUse& atStart, const std::optional<HeapUse>& heap);

}  // namespace vl
