/*
 * Gathers the touching pairs of a step through add, then finishStep compares them with the pairs
 * kept from the step before and fills events_. It has to run after each step, even one without
 * pairs, or exits would go unreported.
 */
#include "platform/physics2d/ContactTracker2D.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace vl {

namespace {

// The trigger flag is part of the key, so two bodies can be listed once as a trigger pair and once
// as a solid one.
auto key(const TouchingPair2D& p) { return std::tuple(p.bodyA, p.bodyB, p.trigger); }

ContactEvent2D report(ContactPhase2D phase, const TouchingPair2D& p) {
  return {.phase = phase, .bodyA = p.bodyA, .bodyB = p.bodyB, .userA = p.userA, .userB = p.userB, .trigger = p.trigger};
}

}  // namespace

void ContactTracker2D::add(TouchingPair2D pair) {
  if (pair.bodyB < pair.bodyA) {
    std::swap(pair.bodyA, pair.bodyB);
    std::swap(pair.userA, pair.userB);
  }
  current_.push_back(pair);
}

void ContactTracker2D::finishStep() {
  auto less = [](const TouchingPair2D& a, const TouchingPair2D& b) { return key(a) < key(b); };
  auto same = [](const TouchingPair2D& a, const TouchingPair2D& b) { return key(a) == key(b); };
  std::sort(current_.begin(), current_.end(), less);
  current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());

  // Both lists are sorted, so one merge walk finds what began, went on and ended.
  events_.clear();
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    // With A and B before and B and C now, the walk gives Exit A, Stay B, Enter C.
    if (j == current_.size() || (i < previous_.size() && less(previous_[i], current_[j]))) {
      events_.push_back(report(ContactPhase2D::Exit, previous_[i++]));
    } else if (i == previous_.size() || less(current_[j], previous_[i])) {
      events_.push_back(report(ContactPhase2D::Enter, current_[j++]));
    } else {
      events_.push_back(report(ContactPhase2D::Stay, current_[j]));
      ++i;
      ++j;
    }
  }
  std::swap(previous_, current_);
  current_.clear();
}

}  // namespace vl
