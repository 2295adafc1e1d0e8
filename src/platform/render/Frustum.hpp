#pragma once
// The six planes of a view volume, for culling boxes.

#include <array>

#include "platform/core/math.hpp"
#include "platform/mesh/MeshData.hpp"

namespace vl {

/// A convex view volume: what a camera or the shadow map can see.
class Frustum {
 public:
  /// The volume of a world-to-clip matrix (clip z from −w to w).
  static Frustum fromMatrix(const Mat4& viewProjection);
  /// True when the box may be inside; false only when it is surely outside.
  bool intersects(const Bounds& worldBox) const {
    const Vec3 c = worldBox.center(), e = worldBox.extents();
    for (int i = 0; i < 6; ++i) {
      const Vec4& p = planes_[i];
      const Vec3& a = absNormals_[i];
      // Outside when even the box's corner farthest along the normal is behind the plane.
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + a.x * e.x + a.y * e.y + a.z * e.z < 0.f) return false;
    }
    return true;
  }
  bool contains(Vec3 point) const;

 private:
  /// n·p + d ≥ 0 inside; n has unit length.
  std::array<Vec4, 6> planes_{};
  /// |n| of each plane, kept for the box test.
  std::array<Vec3, 6> absNormals_{};
};

/// The world box around a local box moved by a transform.
Bounds transformBounds(const Bounds& local, const Mat4& world);

}  // namespace vl
