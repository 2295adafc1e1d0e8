#include "platform/navigation/NavAgent.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/core/check.hpp"
#include "platform/navigation/NavMeshImpl.hpp"

namespace vl {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "the corridor is stored as 32-bit polygon refs");

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
/// Closer than this to the stopping point counts as arrived, in metres.
constexpr float kArrived = 1e-3f;
/// A position that moved farther than this between updates was moved by someone else.
constexpr float kMovedOutside = 1e-2f;
constexpr int kMaxVisited = 32;

float horizontalLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float pathLength(const std::vector<Vec3>& points) {
  float length = 0.f;
  for (std::size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
  return length;
}

// The corridor after the agent moved through `visited`: the agent's new
// polygon first, then the rest of the old corridor from the furthest polygon
// both share. False when they share none.
bool mergeCorridor(std::vector<dtPolyRef>& corridor, const dtPolyRef* visited, int nvisited) {
  for (int i = int(corridor.size()) - 1; i >= 0; --i) {
    for (int j = nvisited - 1; j >= 0; --j) {
      if (corridor[std::size_t(i)] != visited[j]) continue;
      // visited[j] is corridor[i]; the way back from the agent's polygon to it
      // is visited[last] … visited[j].
      std::vector<dtPolyRef> merged;
      merged.reserve(std::size_t(nvisited - j) + corridor.size() - std::size_t(i) - 1);
      for (int k = nvisited - 1; k >= j; --k) merged.push_back(visited[k]);
      merged.insert(merged.end(), corridor.begin() + i + 1, corridor.end());
      corridor = std::move(merged);
      return true;
    }
  }
  return false;
}

float wrap180(float deg) {
  deg = std::fmod(deg + 180.f, 360.f);
  if (deg < 0.f) deg += 360.f;
  return deg - 180.f;
}

}  // namespace

NavAgent::NavAgent(const NavMesh& mesh, const NavAgentDef& def) : mesh_(mesh.impl_.get()), def_(def) {}

bool NavAgent::setDestination(Vec3 destination) {
  const NavMesh::Impl& m = *mesh_;
  Vec3 onMesh{0.f};
  const dtPolyRef ref = m.locate(destination, &onMesh);
  if (!ref) return false;
  target_ = onMesh;
  // A destination that moved within the polygon the path already ends in (a
  // chaser's quarry taking a step) needs no new search.
  if (hasPath_ && !pending_ && complete_ && ref == corridor_.back()) {
    refreshCorners(lastPosition_);
    return true;
  }
  pending_ = true;
  if (knowsPosition_) replan(lastPosition_);
  return true;
}

void NavAgent::resetPath() {
  corridor_.clear();
  corners_.clear();
  hasPath_ = false;
  pending_ = false;
  remaining_ = 0.f;
  velocity_ = Vec3(0.f);
}

void NavAgent::replan(Vec3 from) {
  const NavMesh::Impl& m = *mesh_;
  NavRoute route;
  if (!m.route(from, target_, route)) {
    // Off the mesh for now (falling, or placed beside it): try again next update.
    corridor_.clear();
    corners_.clear();
    hasPath_ = false;
    pending_ = true;
    return;
  }
  corridor_ = std::move(route.polys);
  target_ = route.end;
  complete_ = route.complete;
  hasPath_ = true;
  pending_ = false;
  refreshCorners(from);
  // A destination where the agent already stands (a chaser that has caught
  // up and is given its quarry's place again) leaves nowhere to go.
  if (remaining_ - def_.stoppingDistance <= kArrived) arrive();
}

void NavAgent::refreshCorners(Vec3 from) {
  mesh_->corners(from, target_, corridor_.data(), int(corridor_.size()), corners_);
  remaining_ = pathLength(corners_);
}

void NavAgent::arrive() {
  corridor_.clear();
  hasPath_ = false;
  velocity_ = Vec3(0.f);
}

void NavAgent::update(float dt, Vec3& position, Quat& rotation) {
  VL_CHECK(dt >= 0.f && std::isfinite(dt), "NavAgent::update: dt must be a finite, non-negative number of seconds");
  VL_CHECK(def_.speed >= 0.f && def_.acceleration >= 0.f && def_.angularSpeed >= 0.f && def_.stoppingDistance >= 0.f,
           "NavAgent::update: speed, acceleration, angularSpeed and stoppingDistance must not be negative");
  if (dt == 0.f) return;
  const NavMesh::Impl& m = *mesh_;

  if (knowsPosition_ && hasPath_ && glm::length(position - lastPosition_) > kMovedOutside) pending_ = true;
  knowsPosition_ = true;
  lastPosition_ = position;
  if (pending_) replan(position);
  if (!hasPath_) {
    velocity_ = Vec3(0.f);
    return;
  }

  refreshCorners(position);
  const float left = remaining_ - def_.stoppingDistance;
  if (corners_.size() < 2 || left <= kArrived) {
    arrive();
    return;
  }

  // Steer for the first corner that is not where the agent already stands.
  Vec3 toCorner{0.f};
  std::size_t next = 1;
  for (; next < corners_.size(); ++next) {
    toCorner = corners_[next] - position;
    toCorner.y = 0.f;
    if (horizontalLength(toCorner) > kArrived) break;
  }
  const float cornerDistance = horizontalLength(toCorner);
  if (cornerDistance <= kArrived) {
    // What is left of the path is straight up or down from here.
    arrive();
    return;
  }
  const bool lastLeg = next + 1 >= corners_.size();
  const Vec3 direction = toCorner / cornerDistance;

  float wanted = def_.speed;
  if (def_.autoBraking) wanted = std::min(wanted, std::sqrt(2.f * def_.acceleration * left));
  Vec3 planar{velocity_.x, 0.f, velocity_.z};
  Vec3 change = direction * wanted - planar;
  const float maxChange = def_.acceleration * dt;
  if (glm::length(change) > maxChange) change *= maxChange / glm::length(change);
  planar += change;

  Vec3 move = planar * dt;
  // Never step past the stopping point.
  if (glm::length(move) > left) move *= left / glm::length(move);

  const Vec3 wantedPosition = position + move;
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  dtStatus status = m.query->moveAlongSurface(corridor_.front(), &position.x, &wantedPosition.x, &m.filter, result,
                                              visited, &nvisited, kMaxVisited);
  if (dtStatusFailed(status) || nvisited == 0 || !mergeCorridor(corridor_, visited, nvisited)) {
    // The corridor no longer leads from here: find the way again next update.
    pending_ = true;
    velocity_ = Vec3(0.f);
    return;
  }

  Vec3 moved{result[0], result[1], result[2]};
  float height = 0.f;
  if (dtStatusSucceed(m.query->getPolyHeight(corridor_.front(), result, &height))) {
    moved.y = height;
  } else {
    float closest[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(corridor_.front(), result, closest, nullptr))) moved.y = closest[1];
  }

  const Vec3 step = moved - position;
  velocity_ = step / dt;
  position = moved;
  lastPosition_ = moved;

  const float heading = horizontalLength(velocity_);
  if (heading > 1e-3f) {
    const float targetYaw = std::atan2(velocity_.x, velocity_.z) * kRadToDeg;
    const Vec3 forward = rotation * Vec3(0.f, 0.f, 1.f);
    const float currentYaw =
        horizontalLength(forward) > 1e-6f ? std::atan2(forward.x, forward.z) * kRadToDeg : targetYaw;
    const float maxTurn = def_.angularSpeed * dt;
    const float turn = std::clamp(wrap180(targetYaw - currentYaw), -maxTurn, maxTurn);
    rotation = glm::angleAxis(glm::radians(currentYaw + turn), Vec3(0.f, 1.f, 0.f));
  }

  // On the last leg the distance left is exact; before it, the path got
  // shorter by about the step (the next update measures it again).
  remaining_ = lastLeg ? glm::length(target_ - position) : std::max(0.f, remaining_ - glm::length(step));
  if (remaining_ - def_.stoppingDistance <= kArrived) arrive();
}

}  // namespace vl
