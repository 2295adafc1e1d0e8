/*
 * Walks an object along the scene's navigation mesh by driving a NavAgent that it creates on
 * demand. SetDestination goes through ensureAgent, and until that has succeeded update and
 * ResetPath do nothing. Each update copies the public fields into the agent, lets it advance local
 * copies of the object's position and rotation, and writes back whichever of them changed.
 */
#include "platform/navigation/NavMeshAgent.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavigationSystem.hpp"

namespace vl {

void NavMeshAgent::awake() {
  // The finite test comes first because infinity would pass value >= 0. A speed of -2 is logged
  // and becomes 3.5, while 0 is kept.
  auto check = [this](float& value, float fallback, const char* field) {
    if (std::isfinite(value) && value >= 0.f) return;
    std::ostringstream text;
    text << "must be 0 or more, got " << value << "; using " << fallback;
    logSceneProblem(*this, field, text.str());
    value = fallback;
  };
  check(speed, 3.5f, "speed");
  check(acceleration, 8.f, "acceleration");
  check(angularSpeed, 120.f, "angularSpeed");
  check(stoppingDistance, 0.f, "stoppingDistance");
}

NavAgentDef NavMeshAgent::settings() const {
  return {.speed = speed,
          .acceleration = acceleration,
          .angularSpeed = angularSpeed,
          .stoppingDistance = stoppingDistance,
          .autoBraking = autoBraking};
}

// Without a mesh agent_ stays null, so the next SetDestination asks the navigation system again.
// An existing agent is kept, along with its path.
bool NavMeshAgent::ensureAgent() {
  if (agent_) return true;
  const NavMesh* mesh = scene().system<NavigationSystem>().mesh();
  if (!mesh) return false;
  agent_ = std::make_unique<NavAgent>(*mesh, settings());
  return true;
}

bool NavMeshAgent::SetDestination(Vec3 destination) {
  if (!ensureAgent()) return false;
  return agent_->setDestination(destination);
}

void NavMeshAgent::ResetPath() {
  if (agent_) agent_->resetPath();
}

void NavMeshAgent::update() {
  if (!agent_) return;
  // Game code may change the public fields at any time.
  agent_->settings() = settings();
  Object& o = object();
  const Vec3 before = o.position();
  const Quat turnedBefore = o.rotation();
  Vec3 position = before;
  Quat rotation = turnedBefore;
  agent_->update(time().deltaTime(), position, rotation);
  // Untouched placements are not written back, so a parented agent that
  // stands still does not drift through the parent's transform.
  if (position != before) o.setPosition(position);
  if (rotation != turnedBefore) o.setRotation(rotation);
}

// Resetting the agent also discards its destination and velocity, so hasPath is false after
// re-enabling until SetDestination succeeds again.
void NavMeshAgent::onDisable() { agent_.reset(); }

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed)
      .range(Range::atLeast(0))
      .field("acceleration", &NavMeshAgent::acceleration)
      .range(Range::atLeast(0))
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .range(Range::atLeast(0))
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .range(Range::atLeast(0))
      .field("autoBraking", &NavMeshAgent::autoBraking)
      .property("hasPath", &NavMeshAgent::hasPath)
      .property("remainingDistance", &NavMeshAgent::remainingDistance)
      .property("velocity", &NavMeshAgent::velocity)
      .op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace vl
