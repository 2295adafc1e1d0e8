#pragma once
// The moments of a run's start, for --timings: milliseconds from the start
// of main to each step (the scene loaded, the window open, the renderer made,
// the first frame shown).

#include <string>

namespace vl {

/// Restarts the clock: main calls it first thing.
void startClockBegin();
/// Notes that a step of the start is done now; a step noted again keeps its
/// first moment.
void startClockMark(const char* step);
/// "start: first frame shown 142.1 ms after main (scene loaded 11.2 ms, …)";
/// empty before the first frame was shown.
std::string startClockReport();

}  // namespace vl
