#pragma once
// Turns the set of touching body pairs seen after each step into enter, stay
// and exit reports, by diffing it against the set of the step before. Pairs
// keep the bodies' user values, so a pair whose body was destroyed still
// reports its exit with them.

#include <cstdint>
#include <vector>

#include "platform/physics2d/PhysicsWorld2D.hpp"

namespace vl {

/// A pair of bodies touching after a step; bodyA has the smaller handle.
struct TouchingPair2D {
  /// The body with the smaller handle.
  BodyId2D bodyA;
  /// The body with the larger handle.
  BodyId2D bodyB;
  /// The pair touches through a trigger collider.
  bool trigger = false;
  /// The `user` value of bodyA.
  std::uint64_t userA = 0;
  /// The `user` value of bodyB.
  std::uint64_t userB = 0;
};

/// Keeps last step's touching pairs and reports what changed.
class ContactTracker2D {
 public:
  /// Adds a pair seen touching in this step; duplicates (several colliders of
  /// the same two bodies) are merged. The bodies may come in either order.
  void add(TouchingPair2D pair);
  /// Ends the step: compares this step's pairs with the last step's and
  /// replaces the reports.
  void finishStep();
  /// Reports of the last finished step, in (bodyA, bodyB, trigger) order.
  const std::vector<ContactEvent2D>& events() const { return events_; }

 private:
  std::vector<TouchingPair2D> previous_;
  std::vector<TouchingPair2D> current_;
  std::vector<ContactEvent2D> events_;
};

}  // namespace vl
