#pragma once
// An object that patrols a loop of waypoints: every frame it turns smoothly
// to face its target and moves towards it at movementSpeed, in scaled frame
// time; a waypoint within minDistance counts as reached and the next one in
// the list becomes the target, the first again after the last.
//
// A patrol needs at least one waypoint: without one (or with an empty slot in
// the list) the component logs one error line at start and stays put; a
// waypoint destroyed later stops it the same way.

#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

class WaypointController : public Component {
 public:
  /// The points to visit, in order; set in the scene (at least one).
  std::vector<Ref<Object>> waypoints;
  /// Default 5, units per second.
  float movementSpeed = 5;
  /// Turning factor per second: the fraction of the remaining turn taken each
  /// frame is rotationSpeed × frame time (at most all of it); default 2.
  float rotationSpeed = 2;

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<WaypointController>& t);

 private:
  /// Distance at which a waypoint counts as reached, units.
  float minDistance = 0.1f;
  int targetWaypointIndex = 0;
  /// Number of waypoints − 1, set at start.
  int lastWaypointIndex = 0;
  Ref<Object> targetWaypoint;
  bool idle_ = false;  // bad scene data: the patrol stays put
};

}  // namespace vl
