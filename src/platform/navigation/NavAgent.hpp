#pragma once
// A path-following mover on a NavMesh. It does not own a position: each frame
// the caller hands in the object's position and rotation and gets them back
// moved along the path, kept on the mesh, and turned toward the movement.

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {

/// How an agent moves. May be changed at any time through NavAgent::settings().
struct NavAgentDef {
  /// Top speed in m/s.
  float speed = 3.5f;
  /// Speeding up and braking, in m/s².
  float acceleration = 8.f;
  /// Turning speed of the yaw, in degrees per second.
  float angularSpeed = 120.f;
  /// The agent stops when the path left is this short, in metres.
  float stoppingDistance = 0.f;
  /// Brake ahead of the end of the path so the agent stops on it rather than overshooting.
  bool autoBraking = true;
  /// The caller's value.
  std::uint64_t user = 0;
};

/// State of one agent walking a NavMesh; the mesh must outlive the agent.
class NavAgent {
 public:
  explicit NavAgent(const NavMesh& mesh, const NavAgentDef& def = {});

  NavAgentDef& settings() { return def_; }
  const NavAgentDef& settings() const { return def_; }
  std::uint64_t user() const { return def_.user; }

  /// Heads for the point of the mesh nearest to destination (within the mesh's
  /// searchExtents), or, when that cannot be reached, for the reachable point
  /// nearest to it. The path is found at once if update() has run before, else
  /// on the first update(). Returns false, keeping the current path, when
  /// nothing of the mesh is near destination.
  bool setDestination(Vec3 destination);
  /// Drops the path; the agent stops at once.
  void resetPath();

  /// Moves position (the agent's feet) along the path by dt seconds and turns
  /// rotation's yaw toward the movement; pitch and roll are dropped while it
  /// turns. A position changed by someone else since the last update is
  /// noticed, and the path is found again from there.
  void update(float dt, Vec3& position, Quat& rotation);

  /// True while the agent has somewhere to go; false once it has arrived
  /// (within stoppingDistance of the end) or when it has no path.
  bool hasPath() const { return hasPath_; }
  /// True while a destination waits for a path (before the first update(),
  /// or while the agent stands off the mesh).
  bool pathPending() const { return pending_; }
  /// Length of the path left, in metres (as of the last update or path search).
  float remainingDistance() const { return remaining_; }
  /// Velocity of the last update, in m/s.
  Vec3 velocity() const { return velocity_; }
  /// The point of the mesh the agent heads for.
  Vec3 destination() const { return target_; }
  /// Corners of the path left, from the agent to the destination.
  const std::vector<Vec3>& corners() const { return corners_; }

 private:
  void replan(Vec3 from);
  void refreshCorners(Vec3 from);
  void arrive();

  // The mesh's inner part, which stays put when the NavMesh object is moved.
  const NavMesh::Impl* mesh_;
  NavAgentDef def_;
  // Polygon refs of the corridor, the agent's own polygon first.
  std::vector<std::uint32_t> corridor_;
  std::vector<Vec3> corners_;
  Vec3 target_{0.f};
  Vec3 velocity_{0.f};
  Vec3 lastPosition_{0.f};
  float remaining_ = 0.f;
  bool complete_ = false;
  bool knowsPosition_ = false;
  bool pending_ = false;
  bool hasPath_ = false;
};

}  // namespace vl
