#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/mesh/MeshData.hpp"

namespace vl {
namespace {

// Signed volume by the divergence theorem: positive when every triangle's
// front faces outwards.
double signedVolume(const MeshData& m) {
  double v = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  bool closed;
  double volume;
  Vec3 min, max;
};

class BuiltinShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinShapes, AreWellFormedAndFaceOutwards) {
  const ShapeCase& s = GetParam();
  MeshData m = s.make();
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    EXPECT_GE(v.uv.x, 0.f);
    EXPECT_LE(v.uv.x, 1.f);
    EXPECT_GE(v.uv.y, 0.f);
    EXPECT_LE(v.uv.y, 1.f);
  }
  // The front of each triangle is where its corners' normals point.
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    for (const Vertex* v : {&a, &b, &c}) ASSERT_GT(glm::dot(face, v->normal), 0.2f) << "triangle " << i / 3;
  }

  Bounds b = m.bounds();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min[k], s.min[k], 1e-5f);
    EXPECT_NEAR(b.max[k], s.max[k], 1e-5f);
  }
  if (s.closed) {
    EXPECT_NEAR(signedVolume(m), s.volume, s.volume * 0.03);
  }
}

constexpr double kPi = 3.14159265358979;
INSTANTIATE_TEST_SUITE_P(
    Render, BuiltinShapes,
    ::testing::Values(
        ShapeCase{"box", [] { return makeBox(); }, true, 1.0, Vec3(-0.5f), Vec3(0.5f)},
        ShapeCase{"plane", [] { return makePlane(); }, false, 0.0, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        ShapeCase{"sphere", [] { return makeSphere(); }, true, kPi / 6, Vec3(-0.5f), Vec3(0.5f)},
        ShapeCase{
            "capsule", [] { return makeCapsule(); }, true, kPi * 0.25 + kPi / 6, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"cylinder", [] { return makeCylinder(); }, true, kPi * 0.5, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seen from outside, texture u runs left to right and v bottom to top; in our
// left-handed world that is easy to get mirrored.
TEST(MeshData, TexturesReadUnmirroredFromOutside) {
  // The box's -Z face, seen by a camera in front of it looking along +Z:
  // right is +X, up is +Y.
  MeshData box = makeBox();
  int checked = 0;
  for (const Vertex& a : box.vertices) {
    for (const Vertex& b : box.vertices) {
      if (a.normal != Vec3(0, 0, -1) || b.normal != Vec3(0, 0, -1)) continue;
      if (b.uv.x > a.uv.x) {
        EXPECT_GT(b.position.x, a.position.x);
      }
      if (b.uv.y > a.uv.y) {
        EXPECT_GT(b.position.y, a.position.y);
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 16);

  // The plane, from above with +Z at the top of the picture.
  for (const Vertex& v : makePlane().vertices) {
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, v.position.z + 0.5f);
  }
}

}  // namespace
}  // namespace vl
