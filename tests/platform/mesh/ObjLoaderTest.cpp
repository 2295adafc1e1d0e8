/*
 * Feeds small OBJ texts to parseObj, and one model file to loadObj, and checks the mesh or the
 * error that comes back. Most checks compare two things that must agree: the way a triangle's
 * corners wind and the normals stored on its vertices. Tests that expect positions or windings as
 * written turn mirrorX off.
 */
#include <gtest/gtest.h>

#include "platform/mesh/ObjLoader.hpp"

namespace vl {
namespace {

// Takes the normal from the corner order alone and ignores the stored normals, so the two can be
// checked against each other. The triangle must have an area, or normalize divides by zero.
Vec3 faceNormal(const MeshData& m, std::size_t tri) {
  Vec3 a = m.vertices[m.indices[tri * 3]].position, b = m.vertices[m.indices[tri * 3 + 1]].position,
       c = m.vertices[m.indices[tri * 3 + 2]].position;
  return glm::normalize(glm::cross(b - a, c - a));
}

// There are no vn lines, so the loader has to work out the normals. Corners 1, 4 and 3 give
// (1,0,0) × (1,0,-1) = (0,1,0), which is up.
const char* kQuad =
    "# a unit quad facing +Y, counter-clockwise from above\n"
    "v 0 0 0\nv 0 0 -1\nv 1 0 -1\nv 1 0 0\n"
    "f 1 4 3 2\n";

// A polygon of four corners becomes two triangles, and both must keep its winding.
TEST(ObjLoader, FansPolygonsAndGivesFlatNormals) {
  std::string error;
  auto m = parseObj(kQuad, "quad.obj", &error, {.mirrorX = false});
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->triangleCount(), 2u);
  for (const Vertex& v : m->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (std::size_t t = 0; t < 2; ++t) EXPECT_GT(glm::dot(faceNormal(*m, t), Vec3(0, 1, 0)), 0.99f);
}

// Negating x alone would turn the triangle's front round while its normal (0,0,1) stayed the same,
// so the loader must also reverse the corner order.
TEST(ObjLoader, MirroringKeepsFrontsAndNormalsTogether) {
  const char* text =
      "v 1 0 0\nv 2 0 0\nv 1 1 0\n"
      "vn 0 0 1\n"
      "f 1//1 2//1 3//1\n";
  std::string error;
  auto plain = parseObj(text, "t.obj", &error, {.mirrorX = false});
  auto mirrored = parseObj(text, "t.obj", &error, {.mirrorX = true, .scale = 2.f});
  ASSERT_TRUE(plain && mirrored) << error;
  EXPECT_GT(glm::dot(faceNormal(*plain, 0), plain->vertices[0].normal), 0.99f);
  EXPECT_GT(glm::dot(faceNormal(*mirrored, 0), mirrored->vertices[0].normal), 0.99f);
  Bounds b = mirrored->bounds();
  // x runs from 1 to 2 in the text; mirrored and doubled it runs from -4 to -2.
  EXPECT_EQ(b.min, Vec3(-4, 0, 0));
  EXPECT_EQ(b.max, Vec3(-2, 2, 0));
}

// Negative indices count back from the latest entry, so with three positions read -3 means the
// first. Each form must give the same triangle.
TEST(ObjLoader, ReadsEveryCornerForm) {
  const char* head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 -1\n";
  for (const char* face : {"f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 2//1 3//1", "f 1/1/1 2/2/1 3/3/1",
                           "f -3/-3/-1 -2/-2/-1 -1/-1/-1", "f 1 2 3  # trailing comment"}) {
    std::string error;
    auto m = parseObj(std::string(head) + face + "\n", "t.obj", &error, {.mirrorX = false});
    ASSERT_TRUE(m) << face << ": " << error;
    ASSERT_EQ(m->triangleCount(), 1u) << face;
    EXPECT_EQ(m->vertices[m->indices[1]].position, Vec3(1, 0, 0)) << face;
  }
}

// The two faces name six corners, but 1//1 and 3//1 occur in both, which leaves four distinct
// vertices.
TEST(ObjLoader, SharesCornersThatMatch) {
  const char* text =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -1\n"
      "f 1//1 3//1 2//1\nf 1//1 4//1 3//1\n";
  auto m = parseObj(text, "t.obj", nullptr);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vertices.size(), 4u);
  EXPECT_EQ(m->indices.size(), 6u);
}

// Indices start at 1, so 0 is refused, and a face may use only what was read above it. A file
// without faces has no single line to blame, so that message gives none.
TEST(ObjLoader, BadTextNamesTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"v 1 2\n", "bad.obj:1: 'v' needs three numbers"},
      {"v 0 0 0\nv 1 x 0\n", "bad.obj:2: 'v' needs three numbers"},
      {"v 0 0 0\nf 1 2 3\n", "bad.obj:2: face corner '2' names no position of the 1 read so far"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/4 2 3\n",
       "bad.obj:4: face corner '1/4' has a texture or normal index out of range"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least three corners"},
      {"v 0 0 0\nf 0 1 1\n", "bad.obj:2: face corner '0' names no position of the 1 read so far"},
      {"# nothing\nv 0 0 0\n", "bad.obj: the file has no faces"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseObj(c.text, "bad.obj", &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(ObjLoader, LoadsTheWedgeModel) {
  std::string error;
  // VL_TEST_ASSETS must be a string literal, since it is joined to the path at compile time.
  auto m = loadObj(VL_TEST_ASSETS "/meshes/wedge.obj", &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->triangleCount(), 8u);
  Bounds b = m->bounds();
  EXPECT_EQ(b.min, Vec3(-0.5f, 0, -0.5f));
  EXPECT_EQ(b.max, Vec3(0.5f, 1, 0.5f));
  for (std::size_t t = 0; t < m->triangleCount(); ++t)
    EXPECT_GT(glm::dot(faceNormal(*m, t), m->vertices[m->indices[t * 3]].normal), 0.99f) << "triangle " << t;

  EXPECT_FALSE(loadObj("/no/such/model.obj", &error));
  EXPECT_EQ(error, "/no/such/model.obj: cannot open the file");
}

}  // namespace
}  // namespace vl
