#pragma once
// A navigation mesh built once from the walkable static geometry of a scene,
// and the path queries on it. The mesh is a single tile: see docs/navigation.md
// for its limits.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace vl {

class Log;
class NavAgent;

/// How a baked mesh file fared against the geometry it was offered for.
struct NavBakeRead {
  enum class Result {
    Loaded,   ///< the mesh is built from the file
    Stale,    ///< a sound file, baked from other geometry or build settings
    Damaged,  ///< not a baked mesh, or one that was cut or changed
  };
  Result result = Result::Damaged;
  /// Why it was not loaded ("the checksum does not match"); empty when loaded.
  std::string why;
  explicit operator bool() const { return result == Result::Loaded; }
};

/// How the mesh is built, and for what size of agent. Lengths in metres.
struct NavMeshBuildDef {
  /// Horizontal size of a voxel; smaller is more exact and slower to build.
  float cellSize = 0.2f;
  /// Vertical size of a voxel.
  float cellHeight = 0.1f;
  /// Height of the agent: lower gaps under ceilings are not walkable.
  float agentHeight = 2.f;
  /// Radius of the agent: the mesh keeps this far from walls and edges.
  float agentRadius = 0.5f;
  /// Highest step the agent climbs up or down.
  float agentMaxClimb = 0.4f;
  /// Steepest walkable slope in degrees (0…89).
  float agentMaxSlope = 45.f;
  /// Islands of fewer than this many cells squared are dropped.
  float regionMinSize = 8.f;
  /// Regions of fewer than this many cells squared are merged into neighbours.
  float regionMergeSize = 20.f;
  /// Longest edge along the mesh border (0 = no limit).
  float edgeMaxLength = 12.f;
  /// How far a border edge may stray from the voxel outline, in cells.
  float edgeMaxError = 1.3f;
  /// Distance between height samples of the detail mesh, in cells (0 = none).
  float detailSampleDistance = 6.f;
  /// How far the detail mesh may stray from the voxels, in cell heights.
  float detailSampleMaxError = 1.f;
  /// Half size of the box searched around a point to place it on the mesh.
  Vec3 searchExtents{4.f, 4.f, 4.f};
  /// Search nodes of the path finder (1…65535); bounds the work of one query.
  int maxSearchNodes = 4096;
};

/// No baked mesh file is larger (a tile holds at most 65535 vertices).
inline constexpr std::size_t kMaxBakedNavMesh = (64u << 20) + 28;

/// A baked mesh file around Detour tile data, with its key and checksum
/// (NavMesh::bakedFile; the fuzz target seals what it makes up with it).
std::string sealBakedNavMesh(std::uint64_t key, std::string_view tileData);

/// A navigation mesh over walkable triangles. Add geometry, build once, then
/// query. Not thread-safe; the mesh must outlive the agents that use it.
class NavMesh {
 public:
  explicit NavMesh(const NavMeshBuildDef& def = {});
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Adds triangles in world space, three indices each, wound
  /// counter-clockwise seen from the walkable side. Every index must be below
  /// vertices.size(). Only before build().
  void addTriangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);
  /// Adds the twelve triangles of a box collider. Only before build().
  void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = identityQuat());

  /// Builds the mesh from everything added. Returns false, with an error
  /// line in log (when given) that says what went wrong and how to fix it, if
  /// nothing walkable came out. Called once.
  bool build(Log* log = nullptr);
  /// True after a successful build() or loadBaked().
  bool isBuilt() const;

  /// The key of the geometry added so far and the build settings (after a
  /// build, of those it was built from): equal keys build equal meshes.
  std::uint64_t bakeKey() const;
  /// After a successful build(): the mesh as a baked file, to be given to
  /// loadBaked() of a mesh with the same key instead of building it again.
  std::string bakedFile() const;
  /// Instead of build(): takes the mesh from a file made by bakedFile(), once
  /// its header, size, checksum, key and every index in it are checked.
  /// When it is refused nothing changes and build() may still be called.
  NavBakeRead loadBaked(std::string_view file);
  /// Number of polygons of the built mesh (0 before build()).
  int polygonCount() const;

  /// The corner points of the shortest path from start to end, start and end
  /// included, both placed on the mesh first. When end cannot be reached the
  /// path goes to the reachable point nearest to it. Empty when start or end
  /// is farther than searchExtents from the mesh, or the mesh is not built.
  std::vector<Vec3> findPath(Vec3 start, Vec3 end) const;
  /// The point of the mesh nearest to p within searchExtents, if any.
  std::optional<Vec3> nearestPoint(Vec3 p) const;

 private:
  friend class NavAgent;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vl
