// A navigation mesh baked to a file, so a level takes it from there instead of
// building it when its first agent asks. The file is outside input: Detour
// trusts its tile data, so everything in it is checked before Detour sees it.
//
// The file: "VLNAVMSH", u32 format version, u32 size of the tile data, u64 key
// of the geometry and build settings, u32 CRC-32 of the header before it and
// the tile data, then the Detour tile data. Numbers in the machine's order;
// the key covers the order and Detour's layout, so a file from another kind
// of machine reads as out of date.

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/check.hpp"
#include "platform/navigation/NavMesh.hpp"
#include "platform/navigation/NavMeshImpl.hpp"

namespace vl {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kCrcAt = 24;
constexpr std::size_t kHeaderSize = 28;
constexpr std::uint32_t kMaxData = kMaxBakedNavMesh - kHeaderSize;

/// FNV-1a, 64 bits: the key need not resist anyone, only tell geometries apart.
struct KeyHash {
  std::uint64_t value = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

template <class T>
T readAt(std::string_view file, std::size_t at) {
  T v;
  std::memcpy(&v, file.data() + at, sizeof v);
  return v;
}

std::uint32_t crc(std::string_view a, std::string_view b) {
  uLong c = ::crc32(0L, reinterpret_cast<const Bytef*>(a.data()), uInt(a.size()));
  return std::uint32_t(::crc32(c, reinterpret_cast<const Bytef*>(b.data()), uInt(b.size())));
}

/// The sections of a Detour tile, in the order and sizes Detour lays them out.
struct TileLayout {
  std::size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, end;
};

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

TileLayout layoutOf(const dtMeshHeader& h) {
  TileLayout l{};
  l.verts = align4(sizeof(dtMeshHeader));
  l.polys = l.verts + align4(sizeof(float) * 3 * std::size_t(h.vertCount));
  l.links = l.polys + align4(sizeof(dtPoly) * std::size_t(h.polyCount));
  l.detailMeshes = l.links + align4(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  l.detailVerts = l.detailMeshes + align4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
  l.detailTris = l.detailVerts + align4(sizeof(float) * 3 * std::size_t(h.detailVertCount));
  l.bvTree = l.detailTris + align4(4 * std::size_t(h.detailTriCount));
  l.offMesh = l.bvTree + align4(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
  l.end = l.offMesh + align4(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
  return l;
}

// Coordinates this far out still square without overflow in Detour's distances.
constexpr float kFarthest = 1e9f;

bool saneAll(const float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!(std::fabs(v[i]) <= kFarthest)) return false;
  return true;
}

/// What is wrong with tile data that Detour would read out of bounds or
/// loop on, or nothing; data is 4-aligned.
std::string tileFault(const unsigned char* data, std::size_t size) {
  if (size < sizeof(dtMeshHeader)) return "the navigation data is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "the navigation data is of another kind";
  if (h.x != 0 || h.y != 0 || h.layer != 0) return "the navigation data is not a single tile";
  // A single tile of at most 65535 vertices (indices are 16 bits).
  constexpr int kMaxCount = 1 << 20;
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                h.bvNodeCount, h.offMeshConCount})
    if (n < 0 || n > kMaxCount) return "a count of the navigation data is out of range";
  if (h.polyCount == 0 || h.vertCount < 3 || h.maxLinkCount == 0) return "the navigation data holds no polygons";
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "the navigation data has off-mesh links";
  if (h.detailMeshCount != h.polyCount) return "the navigation data's height detail does not match its polygons";
  const float numbers[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
  if (!saneAll(numbers, 4) || !saneAll(h.bmin, 3) || !saneAll(h.bmax, 3) || !(h.bvQuantFactor > 0.f))
    return "the navigation data's bounds are not finite or too far out";
  // Points are quantised to 16 bits over the bounds to walk the search tree.
  for (int i = 0; i < 3; ++i) {
    if (!(h.bmin[i] <= h.bmax[i])) return "the navigation data's bounds are inverted";
    if (!(h.bvQuantFactor * (h.bmax[i] - h.bmin[i]) <= 65535.f)) return "the navigation data's search tree is too fine";
  }
  const TileLayout l = layoutOf(h);
  if (l.end != size) return "the navigation data's size does not match its counts";

  if (!saneAll(reinterpret_cast<const float*>(data + l.verts), 3 * std::size_t(h.vertCount)) ||
      !saneAll(reinterpret_cast<const float*>(data + l.detailVerts), 3 * std::size_t(h.detailVertCount)))
    return "a vertex of the navigation data is not finite or too far out";
  const auto* polys = reinterpret_cast<const dtPoly*>(data + l.polys);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + l.detailMeshes);
  const unsigned char* tris = data + l.detailTris;
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
      return "polygon " + std::to_string(p) + " of the navigation data is malformed";
    for (int k = 0; k < poly.vertCount; ++k) {
      const unsigned nei = poly.neis[k];
      if (poly.verts[k] >= h.vertCount || (!(nei & DT_EXT_LINK) && nei > unsigned(h.polyCount)))
        return "polygon " + std::to_string(p) + " of the navigation data points past the tile";
    }
    const dtPolyDetail& d = details[p];
    if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
        std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount))
      return "the height detail of polygon " + std::to_string(p) + " points past the tile";
    // Detour's nearest point on a polygon takes it from an edge of a real
    // triangle, or from an edge on the polygon's border, and reads through a
    // null pointer when there is none.
    bool border = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + 4 * (std::size_t(d.triBase) + t);
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + d.vertCount)
          return "the height detail of polygon " + std::to_string(p) + " points past its vertices";
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        return "the height detail of polygon " + std::to_string(p) + " has a triangle without area";
      for (int k = 0; k < 3; ++k) border = border || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
    }
    if (!border) return "the height detail of polygon " + std::to_string(p) + " has no edge on its border";
  }
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + l.bvTree);
  for (int n = 0; n < h.bvNodeCount; ++n) {
    // A leaf names its polygon; an inner node how many nodes to skip.
    const int i = nodes[n].i;
    if (i >= 0 ? i >= h.polyCount : (i < -h.bvNodeCount || n - i > h.bvNodeCount))
      return "the search tree of the navigation data points past the tile";
  }
  return {};
}

}  // namespace

std::uint64_t NavMesh::bakeKey() const {
  const Impl& m = *impl_;
  if (m.mesh) return m.builtKey;
  KeyHash k;
  k.bytes(kMagic, sizeof kMagic);
  k.add(kVersion);
  // What Detour's data depends on besides the geometry: its layout, the order of bytes.
  const std::array<std::uint32_t, 9> layout = {std::uint32_t(DT_NAVMESH_VERSION),
                                               sizeof(dtMeshHeader),
                                               sizeof(dtPoly),
                                               sizeof(dtLink),
                                               sizeof(dtPolyDetail),
                                               sizeof(dtBVNode),
                                               sizeof(dtOffMeshConnection),
                                               sizeof(dtPolyRef),
                                               0x01020304u};
  k.add(layout);
  const NavMeshBuildDef& d = m.def;
  for (float f : {d.cellSize, d.cellHeight, d.agentHeight, d.agentRadius, d.agentMaxClimb, d.agentMaxSlope,
                  d.regionMinSize, d.regionMergeSize, d.edgeMaxLength, d.edgeMaxError, d.detailSampleDistance,
                  d.detailSampleMaxError, d.searchExtents.x, d.searchExtents.y, d.searchExtents.z})
    k.add(f);
  k.add(d.maxSearchNodes);
  k.add(std::uint64_t(m.vertices.size()));
  k.bytes(m.vertices.data(), m.vertices.size() * sizeof(float));
  k.add(std::uint64_t(m.triangles.size()));
  k.bytes(m.triangles.data(), m.triangles.size() * sizeof(int));
  return k.value;
}

std::string sealBakedNavMesh(std::uint64_t key, std::string_view data) {
  std::string out(kHeaderSize, '\0');
  const auto size = std::uint32_t(data.size());
  std::memcpy(out.data(), kMagic, 8);
  std::memcpy(out.data() + 8, &kVersion, 4);
  std::memcpy(out.data() + 12, &size, 4);
  std::memcpy(out.data() + 16, &key, 8);
  const std::uint32_t sum = crc(std::string_view(out).substr(0, kCrcAt), data);
  std::memcpy(out.data() + kCrcAt, &sum, 4);
  out.append(data);
  return out;
}

std::string NavMesh::bakedFile() const {
  VL_CHECK(isBuilt(), "NavMesh::bakedFile: only a built mesh can be baked");
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*impl_->mesh).getTile(0);
  return sealBakedNavMesh(impl_->builtKey,
                          std::string_view(reinterpret_cast<const char*>(tile->data), std::size_t(tile->dataSize)));
}

NavBakeRead NavMesh::loadBaked(std::string_view file) {
  using R = NavBakeRead::Result;
  VL_CHECK(!impl_->buildTried, "NavMesh::loadBaked: the mesh is already built");
  auto damaged = [](std::string why) { return NavBakeRead{R::Damaged, std::move(why)}; };
  if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return damaged("it is not a baked navigation mesh (it does not begin \"VLNAVMSH\")");
  if (file.size() < kHeaderSize) return damaged("it is cut short inside its header");
  const auto version = readAt<std::uint32_t>(file, 8);
  if (version != kVersion)
    return {R::Stale, "it is of format " + std::to_string(version) + ", this game reads " + std::to_string(kVersion)};
  const auto size = readAt<std::uint32_t>(file, 12);
  if (size > kMaxData || file.size() != kHeaderSize + size)
    return damaged("it is " + std::to_string(file.size()) + " bytes, its header says " +
                   std::to_string(std::uint64_t(kHeaderSize) + size) + " (cut short or run on)");
  const std::string_view data = file.substr(kHeaderSize);
  if (crc(file.substr(0, kCrcAt), data) != readAt<std::uint32_t>(file, kCrcAt))
    return damaged("the checksum does not match (the file was changed or cut)");
  const std::uint64_t key = bakeKey();
  if (readAt<std::uint64_t>(file, 16) != key) return {R::Stale, "it was baked from other geometry or build settings"};
  // Detour reads the tile in place and frees it with dtFree: a copy of its own, aligned.
  auto* tile = static_cast<unsigned char*>(dtAlloc(std::max<std::size_t>(data.size(), 1), DT_ALLOC_PERM));
  if (!tile) return damaged("there is no memory for it");
  std::memcpy(tile, data.data(), data.size());
  if (std::string fault = tileFault(tile, data.size()); !fault.empty()) {
    dtFree(tile);
    return damaged(fault);
  }
  if (!impl_->install(tile, int(data.size()))) return damaged("Detour refused the navigation data");
  impl_->builtKey = key;
  impl_->buildTried = true;
  impl_->dropGeometry();
  return {R::Loaded, {}};
}

}  // namespace vl
