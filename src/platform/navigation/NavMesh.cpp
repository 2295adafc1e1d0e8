/*
 * Builds a single-tile navigation mesh with Recast and answers path and nearest-point queries on
 * it with Detour. Geometry is first gathered as flat vertex and index arrays; build() then turns
 * it into voxels, regions, outlines and polygons, packs the result and hands it to install(),
 * which creates the Detour mesh and its query. Lookups snap points to the mesh with locate(), find
 * a corridor of polygons with route() and pull it straight with corners(). All geometry must be
 * added before build(), which runs once per object. Until it succeeds there is no query, and
 * lookups come back empty.
 */
#include "platform/navigation/NavMesh.hpp"

#include <DetourNavMeshBuilder.h>
#include <DetourNode.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.hpp"
#include "platform/core/log.hpp"
#include "platform/navigation/NavMeshImpl.hpp"

namespace vl {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "NavAgent stores polygon refs as 32-bit values");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "points are handed to Detour as packed x, y, z floats");

namespace {

/// Sends Recast's error lines to the engine log.
class BuildContext : public rcContext {
 public:
  // The base starts with logging and timers off; only logging is turned on again, and only when
  // there is a log to write to.
  explicit BuildContext(Log* log) : rcContext(false), log_(log) { enableLog(log != nullptr); }

 protected:
  // Warnings and progress lines are dropped. The length is clamped at 0 because a negative int
  // would turn into a huge size.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && log_) log_->error("navigation: " + std::string(msg, std::size_t(std::max(len, 0))));
  }

 private:
  Log* log_;
};

// The free function is a template argument, so the deleter holds no state. It lets every early
// return in build() release the Recast objects made so far.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastFree<T, Free>>;

// Returns false so that build() can report and leave in one statement; without a log the failure
// is silent.
bool fail(Log* log, const std::string& message) {
  if (log) log->error("navigation: " + message);
  return false;
}

}  // namespace

// Returns 0 when nothing is built, the query fails or no polygon lies within searchExtents of p;
// nearest is then left untouched.
dtPolyRef NavMesh::Impl::locate(Vec3 p, Vec3* nearest) const {
  if (!query) return 0;
  dtPolyRef ref = 0;
  float point[3];
  if (dtStatusFailed(query->findNearestPoly(&p.x, &def.searchExtents.x, &filter, &ref, point))) return 0;
  // Detour reports success even when it found no polygon, so the ref has to be tested as well as
  // the status.
  if (ref && nearest) *nearest = {point[0], point[1], point[2]};
  return ref;
}

// Leaves the snapped ends in out.start and out.end. On false the corridor is empty, but either end
// may already have been overwritten.
bool NavMesh::Impl::route(Vec3 start, Vec3 end, NavRoute& out) const {
  out.polys.clear();
  out.complete = false;
  dtPolyRef startRef = locate(start, &out.start);
  dtPolyRef endRef = locate(end, &out.end);
  if (!startRef || !endRef) return false;

  // findPath writes through a raw pointer, so the buffer gets its full size first and is cut to
  // the real count afterwards.
  out.polys.resize(kNavMaxPathPolys);
  int count = 0;
  dtStatus status =
      query->findPath(startRef, endRef, &out.start.x, &out.end.x, &filter, out.polys.data(), &count, kNavMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) {
    out.polys.clear();
    return false;
  }
  out.polys.resize(std::size_t(count));
  // Detour also reports success for a path that stops short, so only the last polygon tells
  // whether the end was reached.
  out.complete = out.polys.back() == endRef;
  if (!out.complete) nearestReachable(out);
  return true;
}

// Must run right after findPath on the same query, since another path search would replace the
// nodes read here.
void NavMesh::Impl::nearestReachable(NavRoute& out) const {
  // Detour ends a partial path at the polygon its search rated best, which can
  // be on the far side of an obstacle. Every polygon the search reached is
  // still in its node pool: pick the one with the point nearest to the end,
  // and follow the parents back for its corridor.
  const dtNodePool* pool = query->getNodePool();
  const dtNode* best = nullptr;
  float bestDistance = 0.f;
  Vec3 bestPoint = out.end;
  // Detour numbers nodes from 1 and keeps 0 for "no node". That is also why the walk over the
  // parents below stops: index 0 gives a null pointer.
  for (int i = 1; i <= pool->getNodeCount(); ++i) {
    const dtNode* node = pool->getNodeAtIdx(unsigned(i));
    if (!node->id) continue;
    float p[3];
    if (dtStatusFailed(query->closestPointOnPoly(node->id, &out.end.x, p, nullptr))) continue;
    const Vec3 point{p[0], p[1], p[2]};
    const float distance = glm::distance(point, out.end);
    if (!best || distance < bestDistance) {
      best = node;
      bestDistance = distance;
      bestPoint = point;
    }
  }
  // With no candidate, the corridor and end point that route() set stay as they are.
  if (!best) return;
  out.polys.clear();
  // The size test ends the walk even if the parent links formed a ring.
  for (const dtNode* n = best; n && out.polys.size() <= std::size_t(pool->getNodeCount());
       n = pool->getNodeAtIdx(n->pidx))
    out.polys.push_back(n->id);
  // Parents lead from the end to the start: C, B, A is turned into A, B, C.
  std::reverse(out.polys.begin(), out.polys.end());
  // The path now ends at the reachable point instead of the requested one, while out.complete
  // stays false.
  out.end = bestPoint;
}

void NavMesh::Impl::corners(Vec3 from, Vec3 to, const dtPolyRef* polys, int count, std::vector<Vec3>& out) const {
  out.clear();
  if (count <= 0) return;
  // Without off-mesh links or crossing options every corner sits on a portal,
  // so count + 1 points always suffice.
  const int capacity = count + 1;
  // Two polygons share one portal, so the most there can be is start, one corner and end: 3
  // points, which is count + 1.
  out.resize(std::size_t(capacity));
  int n = 0;
  dtStatus status = query->findStraightPath(&from.x, &to.x, polys, count, &out[0].x, nullptr, nullptr, &n, capacity, 0);
  out.resize(dtStatusFailed(status) ? 0 : std::size_t(n));
}

NavMesh::NavMesh(const NavMeshBuildDef& def) : impl_(std::make_unique<Impl>()) {
  VL_CHECK(def.cellSize > 0.f && def.cellHeight > 0.f, "NavMesh: cellSize and cellHeight must be positive");
  VL_CHECK(def.agentHeight > 0.f && def.agentRadius >= 0.f && def.agentMaxClimb >= 0.f,
           "NavMesh: agentHeight must be positive, agentRadius and agentMaxClimb not negative");
  VL_CHECK(def.agentMaxSlope >= 0.f && def.agentMaxSlope < 90.f, "NavMesh: agentMaxSlope must be in 0…90 degrees");
  VL_CHECK(def.searchExtents.x > 0.f && def.searchExtents.y > 0.f && def.searchExtents.z > 0.f,
           "NavMesh: searchExtents must be positive");
  // Detour links search nodes by 16-bit indices, so a larger pool could not be addressed.
  VL_CHECK(def.maxSearchNodes > 0 && def.maxSearchNodes <= 65535, "NavMesh: maxSearchNodes must be in 1…65535");
  impl_->def = def;
  // Queries pass over polygons that lack this flag; build() sets it on every polygon whose area is
  // not null.
  impl_->filter.setIncludeFlags(kNavWalkableFlag);
  impl_->filter.setExcludeFlags(0);
}

// Defined here, where Impl is a complete type that can be deleted. A moved-from NavMesh has no
// Impl left and may only be destroyed or assigned to.
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::addTriangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
  VL_CHECK(!impl_->buildTried, "NavMesh::addTriangles: the mesh is already built; add all geometry before build()");
  VL_CHECK(indices.size() % 3 == 0, "NavMesh::addTriangles: indices must come three per triangle");
  // Recast counts vertices in int.
  VL_CHECK(impl_->vertices.size() / 3 + vertices.size() < std::size_t(INT32_MAX),
           "NavMesh::addTriangles: too many vertices for one mesh");
  // Each call numbers its vertices from 0, so indices are shifted by what is already stored: after
  // 8 vertices, index 2 becomes 10. This must be read before the new vertices are appended.
  const auto base = int(impl_->vertices.size() / 3);
  for (std::uint32_t i : indices) {
    VL_CHECK(i < vertices.size(), "NavMesh::addTriangles: index " + std::to_string(i) + " is past the " +
                                      std::to_string(vertices.size()) + " vertices given");
  }
  for (const Vec3& v : vertices) {
    VL_CHECK(finite(v), "NavMesh::addTriangles: vertices must be finite");
    impl_->vertices.insert(impl_->vertices.end(), {v.x, v.y, v.z});
  }
  for (std::uint32_t i : indices) impl_->triangles.push_back(base + int(i));
}

void NavMesh::addBox(Vec3 center, Vec3 h, Quat rotation) {
  VL_CHECK(h.x > 0.f && h.y > 0.f && h.z > 0.f, "NavMesh::addBox: halfExtents must be positive");
  Vec3 corners[8];
  // Bits 0, 1 and 2 of the corner number choose the +x, +y and +z side. Corner 5 is binary 101, so
  // it lies at +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corners[i] = center + rotation * local;
  }
  // Each face as four corners, counter-clockwise seen from outside.
  static constexpr std::uint32_t kFaces[6][4] = {
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  std::uint32_t indices[36];
  for (int f = 0; f < 6; ++f) {
    const std::uint32_t* q = kFaces[f];
    // Both halves keep the winding of the quad; the top face gives 2, 6, 7 and 2, 7, 3. Recast
    // takes a triangle's normal from its winding, so a reversed top would face down and not count
    // as walkable.
    const std::uint32_t tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    std::copy(tri, tri + 6, indices + 6 * f);
  }
  addTriangles(corners, indices);
}

bool NavMesh::build(Log* log) {
  Impl& m = *impl_;
  VL_CHECK(!m.buildTried, "NavMesh::build: a mesh is built once; make a new NavMesh to rebuild");
  // Set before anything can fail, so a failed build cannot be repeated on this object and no more
  // geometry can be added to it.
  m.buildTried = true;
  const NavMeshBuildDef& d = m.def;
  if (m.triangles.empty())
    return fail(log, "no walkable geometry was added; mark the floor's static colliders walkable");

  const float* verts = m.vertices.data();
  const int nverts = int(m.vertices.size() / 3);
  const int* tris = m.triangles.data();
  const int ntris = int(m.triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = d.cellSize;
  cfg.ch = d.cellHeight;
  cfg.walkableSlopeAngle = d.agentMaxSlope;
  // Height and radius round up and climb rounds down, so rounding never gives the agent more room
  // than it has. With cellHeight 0.2, a height of 1.9 is 9.5 cells and becomes 10, while a climb
  // of 0.5 is 2.5 cells and becomes 2.
  cfg.walkableHeight = int(std::ceil(d.agentHeight / d.cellHeight));
  cfg.walkableClimb = int(std::floor(d.agentMaxClimb / d.cellHeight));
  cfg.walkableRadius = int(std::ceil(d.agentRadius / d.cellSize));
  cfg.maxEdgeLen = int(d.edgeMaxLength / d.cellSize);
  cfg.maxSimplificationError = d.edgeMaxError;
  // Recast wants region sizes as areas in cells, so a side of 8 cells becomes 64.
  cfg.minRegionArea = int(d.regionMinSize * d.regionMinSize);
  cfg.mergeRegionArea = int(d.regionMergeSize * d.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // A distance of 0 turns off Recast's extra height samples.
  cfg.detailSampleDist = d.detailSampleDistance < 0.9f ? 0.f : d.cellSize * d.detailSampleDistance;
  cfg.detailSampleMaxError = d.cellHeight * d.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // A voxel column's top rounds a surface up by as much as a whole cell (a
  // whole one exactly when the surface lies on a cell boundary). Cell
  // boundaries half a cell off the multiples of cellHeight, and the result
  // lowered by half a cell, give surfaces at those multiples back exactly and
  // all others within half a cell.
  const float halfCell = 0.5f * d.cellHeight;
  // With cellHeight 0.2 and a lowest point at 0.5, the grid starts at 0.4 - 0.1 = 0.3. A floor at
  // 0.6 is 1.5 cells up, rounds to 2 and tops out at 0.7; lowering that by half a cell gives 0.6
  // again.
  cfg.bmin[1] = std::floor(cfg.bmin[1] / d.cellHeight) * d.cellHeight - halfCell;

  // One tile stores voxel coordinates in 16 bits and span heights in 13.
  const float width = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs;
  const float depth = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
  const float height = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
  if (width >= 65535.f || depth >= 65535.f)
    return fail(log, "the walkable geometry spans " + std::to_string(int(width)) + " x " + std::to_string(int(depth)) +
                         " cells, more than one tile holds (65535); raise cellSize");
  if (height >= float(RC_SPAN_MAX_HEIGHT))
    return fail(log, "the walkable geometry is " + std::to_string(int(height)) + " cells tall, more than one tile " +
                         "holds (" + std::to_string(RC_SPAN_MAX_HEIGHT) + "); raise cellHeight");
  // Recast's cfg.height is the number of cells along z, not the vertical extent checked above.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  BuildContext ctx(log);
  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(log, "could not allocate the voxel grid");
  {
    // Every triangle starts as not walkable and only those within the slope limit are marked. The
    // steep ones are still voxelised, so they block the way as walls.
    std::vector<unsigned char> areas(std::size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
      return fail(log, "could not voxelise the walkable geometry");
  }
  // This filter must come before the ledge filter: it makes low obstacles walkable again and could
  // otherwise bring back spans the ledge filter had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail(log, "could not build the compact voxel grid");
  solid.reset();
  // Shrinks the walkable area by the radius, so a path for the agent's centre keeps its body clear
  // of walls. It has to happen before regions are formed from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail(log, "could not erode by the agent radius");
  // rcBuildRegions grows its regions from these distances, so they must be computed first.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail(log, "could not build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail(log, "could not split the walkable area into regions");

  RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail(log, "could not trace the region outlines");
  RecastPtr<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail(log, "could not build the polygons (too many vertices for one tile? raise cellSize)");
  // Recast does not treat an empty polygon mesh as an error, so it is caught here.
  if (poly->npolys == 0)
    return fail(log,
                "nothing walkable is left after removing slopes over agentMaxSlope, gaps under agentHeight "
                "and a margin of agentRadius; check the walkable colliders and the agent size");
  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail(log, "could not build the height detail");
  // The height detail above still samples the compact grid, so it cannot be released any earlier.
  chf.reset();
  contours.reset();
  // Recast puts the height detail one cell above the voxel tops the polygons
  // sit on; bring both down to the surface.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= cfg.ch + halfCell;

  // Recast leaves the flags for the caller to fill; at zero, the query filter would reject every
  // polygon.
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_NULL_AREA ? 0 : kNavWalkableFlag;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = d.agentHeight;
  params.walkableRadius = d.agentRadius;
  params.walkableClimb = d.agentMaxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  // Polygon vertices are stored as cell numbers relative to bmin, so lowering bmin moves them all
  // down. The detail vertices are world-space floats and were lowered separately above.
  params.bmin[1] -= halfCell;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return fail(log, "could not pack the navigation data (too many vertices for one tile? raise cellSize)");
  // The key is taken while the input triangles are still held, and stored only once the data has
  // loaded.
  const std::uint64_t key = bakeKey();
  if (!m.install(data, dataSize)) return fail(log, "could not load the navigation data");
  m.builtKey = key;
  m.dropGeometry();
  return true;
}

// Takes over data whatever the outcome. The members are assigned only after both objects are
// ready, so a failure leaves them unchanged.
bool NavMesh::Impl::install(unsigned char* data, int size) {
  std::unique_ptr<dtNavMesh, NavDeleter> made(dtAllocNavMesh());
  if (!made || dtStatusFailed(made->init(data, size, DT_TILE_FREE_DATA))) {
    // A failed init has not taken the buffer, so it is freed here. After a successful one the tile
    // owns it through DT_TILE_FREE_DATA, and the next failure return must not free it again.
    dtFree(data);
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> finder(dtAllocNavMeshQuery());
  if (!finder || dtStatusFailed(finder->init(made.get(), def.maxSearchNodes))) return false;
  // The cast selects Detour's public const getTile; the non-const overload is private. Tile 0 is
  // the only one.
  polygons = static_cast<const dtNavMesh&>(*made).getTile(0)->header->polyCount;
  // The query keeps a pointer to the mesh; moving the unique_ptr does not change that address.
  mesh = std::move(made);
  query = std::move(finder);
  return true;
}

void NavMesh::Impl::dropGeometry() {
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<float>().swap(vertices);
  std::vector<int>().swap(triangles);
}

bool NavMesh::isBuilt() const { return impl_->query != nullptr; }

int NavMesh::polygonCount() const { return impl_->polygons; }

// The points start and end on the mesh, not at the exact arguments. An unreachable end gives a
// path to the nearest point the search reached, and an end with no mesh near it gives an empty
// list.
std::vector<Vec3> NavMesh::findPath(Vec3 start, Vec3 end) const {
  std::vector<Vec3> points;
  NavRoute route;
  if (!impl_->route(start, end, route)) return points;
  impl_->corners(route.start, route.end, route.polys.data(), int(route.polys.size()), points);
  return points;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
  Vec3 nearest{0.f};
  if (!impl_->locate(p, &nearest)) return std::nullopt;
  return nearest;
}

}  // namespace vl
