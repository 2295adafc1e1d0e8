#pragma once
// A path-finding mover: give it a destination and every frame it walks its
// object along the scene's navigation mesh toward it, turning the object's
// yaw toward the movement. The object's position is the agent's feet. The
// mesh is built when the first agent of the scene is given a destination.

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/navigation/NavAgent.hpp"

namespace vl {

/// Moves its object along the scene's navigation mesh to a destination.
class NavMeshAgent : public Component {
 public:
  /// Top speed in m/s, 0 or more. Default 3.5.
  float speed = 3.5f;
  /// Speeding up and braking in m/s², 0 or more. Default 8.
  float acceleration = 8.f;
  /// How fast the yaw turns toward the movement, degrees per second, 0 or more. Default 120.
  float angularSpeed = 120.f;
  /// The agent stops when this much of the path is left, in metres, 0 or more. Default 0.
  float stoppingDistance = 0.f;
  /// Brake ahead of the end of the path so as to stop on it. Default true.
  bool autoBraking = true;

  void awake() override;
  void update() override;
  void onDisable() override;

  /// Heads for the point of the mesh nearest to destination (or the
  /// reachable point nearest to that). False, keeping the current path, when
  /// the scene has no mesh or nothing of it is near destination.
  bool SetDestination(Vec3 destination);
  /// Drops the path; the agent stops at once.
  void ResetPath();

  /// True while the agent has somewhere to go; false once it has arrived.
  bool hasPath() const { return agent_ && agent_->hasPath(); }
  /// True while a destination waits for its path.
  bool pathPending() const { return agent_ && agent_->pathPending(); }
  /// Length of the path left, in metres.
  float remainingDistance() const { return agent_ ? agent_->remainingDistance() : 0.f; }
  /// Velocity of the last frame's move, in m/s.
  Vec3 velocity() const { return agent_ ? agent_->velocity() : Vec3(0.f); }
  /// The point of the mesh the agent heads for.
  Vec3 destination() const { return agent_ ? agent_->destination() : Vec3(0.f); }

  static void reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  NavAgentDef settings() const;
  bool ensureAgent();

  // Made with the first destination; dropped when the component is disabled.
  std::unique_ptr<NavAgent> agent_;
};

}  // namespace vl
