/*
 * Steps the object round the waypoint list once per frame. start sets the last index and the first
 * target; update turns towards the target, swaps it for the next when close enough, then moves.
 * Bad scene values or a lost target set idle_, which ends the patrol.
 */
#include "hazards/WaypointController.hpp"

#include "platform/core/Time.hpp"
#include "platform/core/log.hpp"

namespace vl {

void WaypointController::start() {
  idle_ = !sceneValuesSound(*this);
  if (idle_) return;
  lastWaypointIndex = int(waypoints.size()) - 1;
  targetWaypoint = waypoints[std::size_t(targetWaypointIndex)];
}

void WaypointController::update() {
  if (idle_) return;
  Object* target = targetWaypoint.get();
  if (!target) {
    logSceneProblem(*this, "waypoints", "a waypoint was destroyed; the object stops");
    idle_ = true;
    return;
  }
  Object& self = object();
  const float dt = time().deltaTime();
  const float step = movementSpeed * dt;
  const float turn = rotationSpeed * dt;

  const Vec3 direction = target->position() - self.position();
  // A zero vector gives no direction to face, so the rotation is kept. The clamp stops a long
  // frame from turning too far: rotationSpeed 2 and 0.6 s give 1.2, taken as 1.
  if (direction != Vec3(0.f))
    self.setRotation(glm::slerp(self.rotation(), lookRotation(direction), std::clamp(turn, 0.f, 1.f)));

  // Tested before the move, so the step below already heads for the new target. With three
  // waypoints, index 2 becomes 3, exceeds 2 and wraps to 0.
  if (glm::length(self.position() - target->position()) <= minDistance) {
    targetWaypointIndex += 1;
    if (targetWaypointIndex > lastWaypointIndex) targetWaypointIndex = 0;
    targetWaypoint = waypoints[std::size_t(targetWaypointIndex)];
    target = targetWaypoint.get();
    // The next update finds the same empty reference, logs it and sets idle_.
    if (!target) return;
  }

  // Towards the target by at most step, never past it.
  const Vec3 from = self.position(), to = target->position();
  // The zero test below guards the division when step is negative.
  const float left = glm::length(to - from);
  self.setPosition(left <= step || left == 0.f ? to : from + (to - from) / left * step);
}

void WaypointController::reflect(TypeBuilder<WaypointController>& t) {
  t.field("waypoints", &WaypointController::waypoints)
      .required()
      .field("movementSpeed", &WaypointController::movementSpeed)
      .field("rotationSpeed", &WaypointController::rotationSpeed)
      .state("minDistance", &WaypointController::minDistance)
      .state("targetWaypointIndex", &WaypointController::targetWaypointIndex)
      .state("lastWaypointIndex", &WaypointController::lastWaypointIndex)
      .state("targetWaypoint", &WaypointController::targetWaypoint);
}

}  // namespace vl
