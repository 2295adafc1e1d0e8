/*
 * Keeps one process-wide clock with a list of named steps and turns the list into one line of
 * text. startClockBegin() sets the zero point and clears the list, startClockMark() adds to it,
 * and startClockReport() only reads.
 */
#include "StartClock.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vl {

namespace {

using Clock = std::chrono::steady_clock;

// Compared by text with the marked steps: a caller must mark exactly this string, or the report
// stays empty.
constexpr const char* kFirstFrame = "first frame shown";

struct Mark {
  // The pointer is kept, not the text, so pass string literals.
  const char* step;
  double ms;
};

struct StartClock {
  Clock::time_point begun = Clock::now();
  std::vector<Mark> marks;
};

StartClock& clock() {
  static StartClock c;
  return c;
}

}  // namespace

void startClockBegin() { clock() = StartClock{}; }

void startClockMark(const char* step) {
  StartClock& c = clock();
  for (const Mark& m : c.marks)
    if (std::strcmp(m.step, step) == 0) return;
  c.marks.push_back({step, std::chrono::duration<double, std::milli>(Clock::now() - c.begun).count()});
}

std::string startClockReport() {
  const std::vector<Mark>& marks = clock().marks;
  const Mark* first = nullptr;
  for (const Mark& m : marks)
    if (std::strcmp(m.step, kFirstFrame) == 0) first = &m;
  if (!first) return {};
  char text[128];
  std::snprintf(text, sizeof text, "start: %s %.1f ms after main (", kFirstFrame, first->ms);
  std::string line = text;
  const char* separator = "";
  for (const Mark& m : marks) {
    if (&m == first) continue;
    std::snprintf(text, sizeof text, "%s%s %.1f ms", separator, m.step, m.ms);
    line += text;
    separator = ", ";
  }
  return line + ")\n";
}

}  // namespace vl
