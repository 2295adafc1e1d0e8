/*
 * Hands the object's box to the navigation mesh in world space, or logs a scene problem and adds
 * nothing when its size or position is unusable.
 */
#include "platform/navigation/NavMeshSurfaceBox.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/Object.hpp"
#include "platform/core/log.hpp"

namespace vl {

void NavMeshSurfaceBox::appendNavGeometry(NavMesh& mesh) const {
  const Object& o = object();
  // A mirroring scale still gives positive half sizes: size (2, 1, 4) scaled by (-3, 1, 1) gives
  // (3, 0.5, 2).
  const Vec3 half = glm::abs(size * o.lossyScale()) * 0.5f;
  const Vec3 at = o.transformPoint(center);
  auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  // Negating the comparisons also rejects NaN, which is never above 0.
  if (!(half.x > 0.f && half.y > 0.f && half.z > 0.f) || !finite(half) || !finite(at)) {
    std::ostringstream text;
    text << "must be positive and finite after the object's scale, got (" << 2.f * half.x << ", " << 2.f * half.y
         << ", " << 2.f * half.z << "); the box is left out of the navigation mesh";
    logSceneProblem(*this, "size", text.str());
    return;
  }
  mesh.addBox(at, half, o.rotation());
}

void NavMeshSurfaceBox::reflect(TypeBuilder<NavMeshSurfaceBox>& t) {
  t.field("center", &NavMeshSurfaceBox::center).field("size", &NavMeshSurfaceBox::size).range(Range::above(0));
}

}  // namespace vl
