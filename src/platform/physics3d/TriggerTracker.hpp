#pragma once
// Trigger reports. After each step the world lists every overlap of a trigger
// volume with another collider, sorted by (trigger, other); the tracker diffs
// that list against last step's to find what began and what ended, so reports
// come in the same order every run. A collider that was disabled or removed is
// simply missing from the new list, which makes its exit fall out of the diff.

#include <vector>

#include "platform/physics3d/PhysicsWorld.hpp"

namespace vl {

/// One trigger overlap, with the user values kept so that an exit can still be
/// reported after a collider is gone.
struct TriggerOverlap {
  /// The trigger volume.
  ColliderId trigger{};
  /// The collider inside it.
  ColliderId other{};
  /// The trigger's user value.
  std::uint64_t triggerUser = 0;
  /// The other collider's user value.
  std::uint64_t otherUser = 0;

  friend bool operator<(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
  }
  friend bool operator==(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.trigger == b.trigger && a.other == b.other;
  }
};

/// Turns each step's overlap list into enter, stay and exit reports.
class TriggerTracker {
 public:
  /// Takes this step's overlaps (any order, duplicates allowed) and replaces the reports.
  void update(std::vector<TriggerOverlap>& current);
  /// Reports of the last update, ordered by (trigger, other); per pair Enter comes before Stay.
  const std::vector<TriggerEvent>& events() const { return events_; }
  /// Overlaps as of the last update, sorted.
  const std::vector<TriggerOverlap>& overlaps() const { return previous_; }

 private:
  std::vector<TriggerOverlap> previous_;
  std::vector<TriggerEvent> events_;
};

/// Fills out with every overlap of an enabled trigger with an enabled collider
/// of the world as placed now (unsorted). Pairs where neither side can move by
/// simulation (a body) or by the character capsule are not looked at.
void collectTriggerOverlaps(PhysicsWorld::Impl& world, std::vector<TriggerOverlap>& out);

}  // namespace vl
