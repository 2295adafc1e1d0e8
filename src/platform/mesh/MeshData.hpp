#pragma once
// Triangle meshes on the CPU: the vertex layout the renderer draws, the
// built-in shapes, and the bounds culling uses. Nothing here needs GL, so a
// headless run can build physics colliders from the same data.
//
// The world is the engine's: +X right, +Y up, +Z forward. A triangle's front
// is the side its (b − a) × (c − a) points to, and built-in shapes put that on
// the outside; texture coordinates run left to right and bottom to top as a
// face is seen from outside.

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace vl {

/// One corner of a triangle as the renderer draws it.
struct Vertex {
  /// Position in the mesh's own space, metres.
  Vec3 position{0.f};
  /// Unit normal, pointing out of the front face.
  Vec3 normal{0.f, 1.f, 0.f};
  /// Texture coordinate; (0, 0) is the image's bottom-left corner.
  Vec2 uv{0.f};
};

/// An axis-aligned box.
struct Bounds {
  /// Smallest corner.
  Vec3 min{0.f};
  /// Largest corner.
  Vec3 max{0.f};
  Vec3 center() const { return (min + max) * 0.5f; }
  /// Half the size on each axis.
  Vec3 extents() const { return (max - min) * 0.5f; }
};

/// An indexed triangle list.
struct MeshData {
  /// The corners.
  std::vector<Vertex> vertices;
  /// Three indices into vertices per triangle.
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Bounds of the positions; all zero when there are none.
  Bounds bounds() const;
  /// The positions alone, in vertex order (for triangle-mesh colliders with indices).
  std::vector<Vec3> positions() const;
};

/// Cube of side 1 centred on the origin, a separate face per side.
MeshData makeBox();
/// Square of side 1 in the XZ plane through the origin, facing +Y.
MeshData makePlane();
/// Sphere of diameter 1 centred on the origin.
MeshData makeSphere(int segments = 32, int rings = 16);
/// Capsule along Y, diameter 1 and height 2 (hemispheres included), centred on the origin.
MeshData makeCapsule(int segments = 32, int capRings = 8);
/// Cylinder along Y, diameter 1 and height 2, centred on the origin, with flat caps.
MeshData makeCylinder(int segments = 32);

}  // namespace vl
