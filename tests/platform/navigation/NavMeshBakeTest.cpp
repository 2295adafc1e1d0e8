// A baked mesh file gives back the very mesh it was baked from, and any other
// file is refused with a reason before Detour reads it.

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/navigation/NavMesh.hpp"

namespace vl {
namespace {

using Result = NavBakeRead::Result;

// A floor with a wall across it and a block on it: some polygons, a search tree, height detail.
void addLevel(NavMesh& mesh, float wallZ = 0.f) {
  // Read as centres and half sizes, the floor's top is at y = 0, the wall stands 2 m high on it
  // and the turned block's top is at 0.3. The bake key depends on this geometry, so a mesh needs
  // the same boxes before loadBaked accepts a file. wallZ shifts the wall to get another key.
  mesh.addBox({0.f, -0.5f, 0.f}, {10.f, 0.5f, 10.f});
  mesh.addBox({0.f, 1.f, wallZ}, {0.5f, 1.f, 6.f});
  mesh.addBox({5.f, 0.15f, 5.f}, {1.5f, 0.15f, 1.5f}, quatFromEuler({0.f, 30.f, 0.f}));
}

// The sound file that the other tests load or damage.
std::string bakedLevel() {
  NavMesh mesh;
  addLevel(mesh);
  EXPECT_TRUE(mesh.build());
  return mesh.bakedFile();
}

// The tests below change these places in it: the magic at the start, the format at byte 8, the
// size at 12 and the key at 16.
constexpr std::size_t kHeader = 28;  // the file's own header; the Detour tile follows

// The reference points into the string's own buffer, so it must not be used after the string is
// resized or assigned, which includes a call to reseal. The offset isn't checked.
template <class T>
T& at(std::string& file, std::size_t offset) {
  return *reinterpret_cast<T*>(file.data() + offset);
}
dtMeshHeader& tileHeader(std::string& file) { return at<dtMeshHeader>(file, kHeader); }

// The first triangle of the height detail: its triangles come just before the
// search tree, which ends the tile (there are no off-mesh links).
char* detailTriangle(std::string& f) {
  // Counts back from the file's end using the header's own counts, so call it before changing
  // bvNodeCount or detailTriCount. A detail triangle is four bytes: three vertex indices and then
  // its edge flags.
  const dtMeshHeader& h = tileHeader(f);
  return f.data() + f.size() - sizeof(dtBVNode) * std::size_t(h.bvNodeCount) - 4 * std::size_t(h.detailTriCount);
}

// Puts the checksum right again after a change, so the checks behind it are reached.
void reseal(std::string& file) {
  // Takes the key and the tile as they now stand, damage included, and builds the file around them
  // anew. The file must still hold its whole header, because the key is read from it.
  file = sealBakedNavMesh(at<std::uint64_t>(file, 16), std::string_view(file).substr(kHeader));
}

TEST(NavMeshBake, ALoadedMeshIsTheBuiltOne) {
  NavMesh built;
  addLevel(built);
  ASSERT_TRUE(built.build());
  const std::string file = built.bakedFile();

  // Gets the same boxes but no build, so whatever it can answer afterwards came from the file.
  NavMesh loaded;
  addLevel(loaded);
  // The key is known before any build or load, as it comes from the input and not from the
  // finished mesh.
  EXPECT_EQ(loaded.bakeKey(), built.bakeKey());
  const NavBakeRead read = loaded.loadBaked(file);
  ASSERT_TRUE(read) << read.why;
  EXPECT_TRUE(loaded.isBuilt());
  EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
  // Baking the loaded mesh again must give the same bytes, so nothing is lost or reordered on the
  // way.
  EXPECT_EQ(loaded.bakedFile(), file);
  const Vec3 points[] = {{-8.f, 0.f, -8.f}, {8.f, 0.f, 8.f}, {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.3f}, {5.f, 0.3f, 5.f}};
  // The points lie on both sides of the wall and on top of the block, and each pair is tried in
  // both directions. Paths must be equal exactly, not just nearly.
  for (Vec3 from : points)
    for (Vec3 to : points) EXPECT_EQ(loaded.findPath(from, to), built.findPath(from, to));
}

// Moving the wall by 0.5 or changing only the cell size must each give a new key; otherwise an old
// file would be taken for a current one.
TEST(NavMeshBake, KeyFollowsTheGeometryAndTheSettings) {
  NavMesh a, moved, finer({.cellSize = 0.1f});
  addLevel(a);
  addLevel(moved, 0.5f);
  addLevel(finer);
  EXPECT_NE(a.bakeKey(), moved.bakeKey());
  EXPECT_NE(a.bakeKey(), finer.bakeKey());
  // A file baked from other geometry is sound but out of date.
  const NavBakeRead read = moved.loadBaked(bakedLevel());
  EXPECT_EQ(read.result, Result::Stale);
  EXPECT_EQ(read.why, "it was baked from other geometry or build settings");
}

// One way to spoil a good file, with the refusal it must lead to.
struct Damage {
  const char* what;
  std::function<void(std::string&)> change;
  Result result;
  const char* why;  // the start of the reason
};

// Stale means the file is of another format, geometry or settings, and Damaged that its contents
// don't hold together. Cases that don't reseal test the file's header, size and checksum; resealed
// ones get past the checksum to the checks behind it.
TEST(NavMeshBake, DamagedFilesAreRefusedAndTheMeshCanStillBeBuilt) {
  const Damage cases[] = {
      {"empty", [](std::string& f) { f.clear(); }, Result::Damaged, "it is not a baked navigation mesh"},
      {"wrong magic", [](std::string& f) { f[7] = 'X'; }, Result::Damaged, "it is not a baked navigation mesh"},
      {"cut in its header", [](std::string& f) { f.resize(20); }, Result::Damaged, "it is cut short inside its header"},
      {"cut in its data", [](std::string& f) { f.pop_back(); }, Result::Damaged, "it is "},
      {"run on", [](std::string& f) { f.push_back('\0'); }, Result::Damaged, "it is "},
      {"size far too large", [](std::string& f) { at<std::uint32_t>(f, 12) = 0xffffffffu; }, Result::Damaged, "it is "},
      {"another format", [](std::string& f) { at<std::uint32_t>(f, 8) = 2; }, Result::Stale, "it is of format 2"},
      {"a changed byte", [](std::string& f) { f[kHeader + 120] ^= 1; }, Result::Damaged, "the checksum does not match"},
      {"a changed key", [](std::string& f) { at<std::uint64_t>(f, 16) ^= 1; }, Result::Damaged,
       "the checksum does not match"},
      {"a changed key, resealed",
       [](std::string& f) {
         // The checksum covers the key, as the case before shows, so only after resealing is the
         // key itself compared.
         at<std::uint64_t>(f, 16) ^= 1;
         reseal(f);
       },
       Result::Stale, "it was baked from other geometry"},
      // Resealed: only the checks of the tile itself stand between these and Detour.
      {"not a Detour tile",
       [](std::string& f) {
         tileHeader(f).magic = 0;
         reseal(f);
       },
       Result::Damaged, "the navigation data is of another kind"},
      {"a count off",
       [](std::string& f) {
         // With no off-mesh links, each polygon has one detail mesh, so one fewer no longer
         // matches. This is reported ahead of the size, which the lower count would also put
         // wrong.
         tileHeader(f).detailMeshCount -= 1;
         reseal(f);
       },
       Result::Damaged, "the navigation data's height detail does not match"},
      {"counts beyond the data",
       [](std::string& f) {
         // At 12 bytes a vertex, the header now asks for 12000 bytes more than the tile holds.
         tileHeader(f).vertCount += 1000;
         reseal(f);
       },
       Result::Damaged, "the navigation data's size does not match its counts"},
      {"no links",
       [](std::string& f) {
         tileHeader(f).maxLinkCount = 0;
         reseal(f);
       },
       Result::Damaged, "the navigation data holds no polygons"},
      {"bounds not finite",
       [](std::string& f) {
         tileHeader(f).bmax[1] = std::numeric_limits<float>::infinity();
         reseal(f);
       },
       Result::Damaged, "the navigation data's bounds are not finite or too far out"},
      {"a polygon corner past the vertices",
       [](std::string& f) {
         // The vertices follow the tile header at three floats each, and the polygons come
         // straight after them.
         const std::size_t polys = kHeader + sizeof(dtMeshHeader) + 12 * std::size_t(tileHeader(f).vertCount);
         at<dtPoly>(f, polys).verts[1] = 0xfffe;
         reseal(f);
       },
       Result::Damaged, "polygon 0 of the navigation data points past the tile"},
      {"a neighbour past the polygons",
       [](std::string& f) {
         const std::size_t polys = kHeader + sizeof(dtMeshHeader) + 12 * std::size_t(tileHeader(f).vertCount);
         // Detour stores a neighbour as its index plus one, with 0 for none. polyCount is
         // therefore the last good value and polyCount + 1 the first bad one. Adding
         // sizeof(dtPoly) picks polygon 1.
         at<dtPoly>(f, polys + sizeof(dtPoly)).neis[0] = std::uint16_t(tileHeader(f).polyCount + 1);
         reseal(f);
       },
       Result::Damaged, "polygon 1 of the navigation data points past the tile"},
      {"a search tree that skips past its end",
       [](std::string& f) {
         // A negative i tells Detour how many nodes to skip. From the last node a skip of 1 ends
         // the walk exactly, and 2 goes beyond the end.
         at<dtBVNode>(f, f.size() - sizeof(dtBVNode)).i = -2;
         reseal(f);
       },
       Result::Damaged, "the search tree of the navigation data points past the tile"},
      {"a search tree leaf past the polygons",
       [](std::string& f) {
         // A leaf's i is a polygon index, so polyCount is the first one past the end.
         at<dtBVNode>(f, f.size() - sizeof(dtBVNode)).i = tileHeader(f).polyCount;
         reseal(f);
       },
       Result::Damaged, "the search tree of the navigation data points past the tile"},
      {"a height detail triangle past its vertices",
       [](std::string& f) {
         // The first byte is a corner's vertex index, and 200 is more than polygon 0 has.
         detailTriangle(f)[0] = char(200);
         reseal(f);
       },
       Result::Damaged, "the height detail of polygon 0 points past its vertices"},
      // Detour's nearest point on such a polygon reads through a null pointer.
      {"a height detail triangle without area",
       [](std::string& f) {
         // Two corners on the same vertex leave the triangle no area.
         detailTriangle(f)[1] = detailTriangle(f)[0];
         reseal(f);
       },
       Result::Damaged, "the height detail of polygon 0 has a triangle without area"},
      {"a height detail with no edge on the border",
       [](std::string& f) {
         const dtMeshHeader& h = tileHeader(f);
         // The fourth byte marks which edges lie on the polygon's border; it is cleared in every
         // triangle, so polygon 0 is left with none.
         for (int t = 0; t < h.detailTriCount; ++t) detailTriangle(f)[4 * t + 3] = 0;
         reseal(f);
       },
       Result::Damaged, "the height detail of polygon 0 has no edge on its border"},
      {"a vertex too far out",
       [](std::string& f) {
         // This is the x of the first vertex. 1e20 is finite, so it is the limit on distance that
         // must refuse it.
         at<float>(f, kHeader + sizeof(dtMeshHeader)) = 1e20f;
         reseal(f);
       },
       Result::Damaged, "a vertex of the navigation data is not finite or too far out"},
  };
  const std::string good = bakedLevel();
  // detailTriangle counts back from the end of the file and relies on there being no off-mesh
  // links after the search tree. The cast only serves tileHeader's parameter type; nothing is
  // written through it.
  ASSERT_EQ(tileHeader(const_cast<std::string&>(good)).offMeshConCount, 0);
  ASSERT_EQ((good.size() - kHeader) % 4, 0u);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, so no change carries over to the next.
    std::string file = good;
    c.change(file);
    NavMesh mesh;
    addLevel(mesh);
    const NavBakeRead read = mesh.loadBaked(file);
    EXPECT_EQ(read.result, c.result);
    // rfind from position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(read.why.rfind(c.why, 0), 0u) << read.why;
    // A refused file must leave the mesh as it was: not built, its boxes still there, and able to
    // build the very bytes of the good file.
    EXPECT_FALSE(mesh.isBuilt());
    ASSERT_TRUE(mesh.build());
    EXPECT_EQ(mesh.bakedFile(), good);
  }
}

}  // namespace
}  // namespace vl
