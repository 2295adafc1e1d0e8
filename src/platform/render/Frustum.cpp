/*
 * Derives a view volume's planes from a world-to-clip matrix, and computes the world boxes that
 * can be tested against them.
 */
#include "platform/render/Frustum.hpp"

#include <cmath>

namespace vl {

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Each plane is the last row of the matrix plus or minus another row.
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  // Clip space keeps -w <= x <= w, and w + x >= 0 is row 3 plus row 0 applied to the point; y and
  // z work alike.
  f.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (int i = 0; i < 6; ++i) {
    Vec4& p = f.planes_[i];
    float len = glm::length(Vec3(p));
    // Dividing all four parts leaves the plane where it is and makes p.w a true distance.
    if (len > 0.f) p /= len;
    f.absNormals_[i] = glm::abs(Vec3(p));
  }
  return f;
}

bool Frustum::contains(Vec3 point) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), point) + p.w < 0.f) return false;
  return true;
}

Bounds transformBounds(const Bounds& local, const Mat4& world) {
  Vec3 c = Vec3(world * Vec4(local.center(), 1.f));
  Vec3 e = local.extents();
  // Absolute entries add up each axis's reach: extents (1, 2, 3) turned 90 degrees about Z become
  // (2, 1, 3).
  Vec3 we(std::fabs(world[0][0]) * e.x + std::fabs(world[1][0]) * e.y + std::fabs(world[2][0]) * e.z,
          std::fabs(world[0][1]) * e.x + std::fabs(world[1][1]) * e.y + std::fabs(world[2][1]) * e.z,
          std::fabs(world[0][2]) * e.x + std::fabs(world[1][2]) * e.y + std::fabs(world[2][2]) * e.z);
  return {c - we, c + we};
}

}  // namespace vl
