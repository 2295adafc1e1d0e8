/*
 * Sums the resident memory in the kernel's smaps text by kind, and keeps running totals of the
 * counted heap. memoryUseOf remembers the path from each mapping's header line and files the Rss
 * line that follows under it. The heap totals are shared atomics that add changes from allocating
 * threads and currentHeapUse reads, once setCounting has been called. memoryReport joins both sets
 * of figures into one line.
 */
#include "MemoryUse.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vl {

namespace {

// Indexed by Side: 0 for the game, 1 for the libraries. Both start at zero without running any
// code, so blocks allocated during static initialisation are counted too.
std::atomic<std::int64_t> gHeapBytes[2];
std::atomic<bool> gHeapCounted{false};

bool isDriverFile(std::string_view path) {
  for (std::string_view part : {"/dri/", "libLLVM", "libGL", "libEGL", "libglapi", "libgallium"})
    if (path.find(part) != std::string_view::npos) return true;
  return false;
}

// The path at the end of a mapping's header line ("start-end perms offset
// dev inode [path]"); empty for anonymous memory, "[heap]" and the like for
// the kernel's named kinds.
std::string_view mappingPath(std::string_view line) {
  std::size_t at = 0;
  // Steps over the five fields before the path, each with its run of padding spaces. Anonymous
  // memory has nothing after the inode, so one of the two searches fails and the path is empty.
  for (int field = 0; field < 5; ++field) {
    at = line.find(' ', at);
    if (at == std::string_view::npos) return {};
    at = line.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return {};
  }
  return line.substr(at);
}

// A header line starts with the range in hexadecimal: "55d0c4a1e000-55d0...".
bool isMappingHeader(std::string_view line) {
  // The text before the first dash must be non-empty and all lowercase hexadecimal, which keeps
  // out lines such as "Rss: 12 kB".
  const std::size_t dash = line.find('-');
  return dash != std::string_view::npos && dash > 0 && line.find(':') > dash &&
         line.find_first_not_of("0123456789abcdef") == dash;
}

}  // namespace

MemoryUse memoryUseOf(std::string_view smaps) {
  MemoryUse use;
  std::string_view path;
  while (!smaps.empty()) {
    const std::size_t end = smaps.find('\n');
    const std::string_view line = smaps.substr(0, end);
    // A last line without a newline uses up the rest, so the loop still ends.
    smaps.remove_prefix(end == std::string_view::npos ? smaps.size() : end + 1);
    if (isMappingHeader(line)) {
      path = mappingPath(line);
      continue;
    }
    if (!line.starts_with("Rss:")) continue;
    // The figure is in kB: 2048 becomes 2 MiB. The copy into a string gives strtod the terminating
    // null that a view lacks, and strtod stops at the unit.
    const double mib = std::strtod(std::string(line.substr(4)).c_str(), nullptr) / 1024.0;
    use.resident += mib;
    if (path.empty() || path.starts_with('['))
      use.anonymous += mib;
    else if (isDriverFile(path))
      use.driverFiles += mib;
    else
      use.otherFiles += mib;
  }
  return use;
}

std::optional<MemoryUse> currentMemoryUse() {
  std::ifstream in("/proc/self/smaps");
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return memoryUseOf(text);
}

namespace heap_detail {

// Relaxed order is enough, since no other data is published through these totals.
void add(Side side, std::int64_t bytes) noexcept { gHeapBytes[int(side)].fetch_add(bytes, std::memory_order_relaxed); }

void setCounting() noexcept { gHeapCounted.store(true); }

}  // namespace heap_detail

std::optional<HeapUse> currentHeapUse() {
  if (!gHeapCounted.load()) return std::nullopt;
  constexpr double kMiB = 1024.0 * 1024.0;
  // The two totals are loaded one after the other, so an allocation in between can show in only
  // one of them.
  return HeapUse{double(gHeapBytes[0].load()) / kMiB, double(gHeapBytes[1].load()) / kMiB};
}

std::string memoryReport(const MemoryUse& now, const MemoryUse& atStart, const std::optional<HeapUse>& heap) {
  char split[256] = "";
  if (heap)
    std::snprintf(split, sizeof split,
                  ": the game's own heap %.1f MiB, the rest %.1f MiB (the GL driver's buffers and compiled "
                  "shaders, the libraries' own; of it the libraries' C++ heap %.1f MiB)",
                  heap->game, now.anonymous - heap->game, heap->libraries);
  char text[640];
  std::snprintf(text, sizeof text,
                "memory: resident %.1f MiB: anonymous %.1f MiB (%.1f MiB when the run began, before any window)%s; "
                "GL driver libraries %.1f MiB, other files %.1f MiB\n",
                now.resident, now.anonymous, atStart.anonymous, split, now.driverFiles, now.otherFiles);
  return text;
}

}  // namespace vl
