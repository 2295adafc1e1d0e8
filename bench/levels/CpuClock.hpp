#pragma once
// What the level benchmarks measure with: the calling thread's CPU time, the
// main thread's own work whatever else the machine runs, and medians.

#include <time.h>

#include <algorithm>
#include <vector>

namespace vl::bench {

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace vl::bench
