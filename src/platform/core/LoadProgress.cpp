/*
 * Turns found and done counts into a fraction that never falls, and keeps each thread's current
 * progress, which nested scopes restore.
 */
#include "LoadProgress.hpp"

#include <algorithm>

namespace vl {

namespace {
thread_local LoadProgress* tCurrent = nullptr;
}  // namespace

float LoadProgress::fraction() const {
  const int found = foundCount();
  const float ratio = found > 0 ? std::clamp(float(doneCount()) / float(found), 0.f, 1.f) : 0.f;
  float shown = shown_.load(std::memory_order_relaxed);
  // A failed exchange reloads shown, so a higher value from another thread ends the loop.
  while (ratio > shown && !shown_.compare_exchange_weak(shown, ratio, std::memory_order_relaxed)) {
  }
  return std::max(ratio, shown);
}

LoadProgress* LoadProgress::current() { return tCurrent; }

LoadProgress::Scope::Scope(LoadProgress& progress) : previous_(tCurrent) { tCurrent = &progress; }

LoadProgress::Scope::~Scope() { tCurrent = previous_; }

}  // namespace vl
