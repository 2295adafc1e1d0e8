#pragma once
// The Detour side of NavMesh, shared by NavMesh.cpp and NavAgent.cpp only.
// Nothing outside this folder includes it.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/navigation/NavMesh.hpp"

namespace vl {

/// Poly flag set on every walkable polygon: Detour's default filter skips
/// polygons whose flags are 0.
inline constexpr unsigned short kNavWalkableFlag = 0x01;

/// Longest polygon corridor of one path; a longer one ends early (partial).
inline constexpr int kNavMaxPathPolys = 2048;

/// A corridor of polygons from a start point to an end point; when the end
/// could not be reached, end is the reachable point nearest to it.
struct NavRoute {
  /// Polygons from the start's to the end's.
  std::vector<dtPolyRef> polys;
  /// The start, on the mesh.
  Vec3 start{0.f};
  /// The end, on the mesh and reachable.
  Vec3 end{0.f};
  /// The end was reached as asked (not the nearest reachable point instead).
  bool complete = false;
};

struct NavMesh::Impl {
  struct NavDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };

  NavMeshBuildDef def;
  /// Geometry added so far: x, y, z per vertex, three indices per triangle.
  std::vector<float> vertices;
  std::vector<int> triangles;

  std::unique_ptr<dtNavMesh, NavDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  int polygons = 0;
  bool buildTried = false;
  /// bakeKey() of the geometry the mesh was made from, kept once it is freed.
  std::uint64_t builtKey = 0;

  /// Puts a Detour tile (allocated with dtAlloc; taken over even on failure)
  /// in as the mesh, with a path finder on it.
  bool install(unsigned char* data, int size);
  /// Frees the geometry, which is not needed once the mesh is made.
  void dropGeometry();

  /// The polygon nearest to p within the search extents (0 if none) and the
  /// nearest point on it.
  dtPolyRef locate(Vec3 p, Vec3* nearest) const;
  /// The corridor between two points, each placed on the mesh first; false
  /// when either is off the mesh.
  bool route(Vec3 start, Vec3 end, NavRoute& out) const;
  /// After a partial search: the corridor to the reached point nearest to out.end.
  void nearestReachable(NavRoute& out) const;
  /// The corner points from `from` to `to` through a corridor; from and to included.
  void corners(Vec3 from, Vec3 to, const dtPolyRef* polys, int count, std::vector<Vec3>& out) const;
};

}  // namespace vl
