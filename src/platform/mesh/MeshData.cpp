#include "platform/mesh/MeshData.hpp"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a triangle whose front faces the way its corners' normals point,
// dropping slivers (the poles of a sphere make some).
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vertex& va = m.vertices[a];
  const Vertex& vb = m.vertices[b];
  const Vertex& vc = m.vertices[c];
  Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, face) < 1e-14f) return;
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// One flat quad facing n, seen from outside with `up` at the top; the corners
// are offset by n * lift from the origin.
void addFace(MeshData& m, Vec3 n, Vec3 up, float lift) {
  // Seen from outside, right is up × (towards the viewer's forward, which is −n).
  Vec3 right = glm::cross(up, -n);
  auto base = std::uint32_t(m.vertices.size());
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 st : corners) m.vertices.push_back({n * lift + right * (st.x - 0.5f) + up * (st.y - 0.5f), n, st});
  addTriangle(m, base, base + 1, base + 2);
  addTriangle(m, base, base + 2, base + 3);
}

// A point of a surface of revolution about Y: radius, height, the normal in
// the (radius, height) plane, and the texture's v.
struct ProfilePoint {
  float r, y, nr, ny, v;
};

// Sweeps the profile (bottom to top) round the Y axis. u runs with the angle,
// which goes from +X towards +Z: left to right as seen from outside.
void addLathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = std::uint32_t(m.vertices.size());
  const auto columns = std::uint32_t(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j <= segments; ++j) {
      float u = float(j) / float(segments);
      float phi = u * 2.f * kPi;
      float c = std::cos(phi), s = std::sin(phi);
      m.vertices.push_back({{p.r * c, p.y, p.r * s}, glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s)), {u, p.v}});
    }
  }
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
      std::uint32_t a = base + i * columns + j;
      std::uint32_t b = a + 1, d = a + columns, c = d + 1;
      addTriangle(m, a, c, b);
      addTriangle(m, a, d, c);
    }
  }
}

// A flat disc at height y facing ny (±1), radius r.
void addDisc(MeshData& m, float y, float ny, float r, int segments) {
  Vec3 n(0.f, ny, 0.f);
  // Seen from above, u runs along +X and v along +Z; from below, v runs along −Z.
  auto uvOf = [&](float x, float z) { return Vec2(x / (2.f * r) + 0.5f, ny * z / (2.f * r) + 0.5f); };
  auto centre = std::uint32_t(m.vertices.size());
  m.vertices.push_back({{0.f, y, 0.f}, n, uvOf(0.f, 0.f)});
  for (int j = 0; j <= segments; ++j) {
    float phi = float(j) / float(segments) * 2.f * kPi;
    float x = r * std::cos(phi), z = r * std::sin(phi);
    m.vertices.push_back({{x, y, z}, n, uvOf(x, z)});
  }
  for (int j = 0; j < segments; ++j) addTriangle(m, centre, centre + 1 + j, centre + 2 + j);
}
}  // namespace

Bounds MeshData::bounds() const {
  if (vertices.empty()) return {};
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

std::vector<Vec3> MeshData::positions() const {
  std::vector<Vec3> out;
  out.reserve(vertices.size());
  for (const Vertex& v : vertices) out.push_back(v.position);
  return out;
}

MeshData makeBox() {
  MeshData m;
  const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  addFace(m, X, Y, 0.5f);
  addFace(m, -X, Y, 0.5f);
  addFace(m, Z, Y, 0.5f);
  addFace(m, -Z, Y, 0.5f);
  addFace(m, Y, Z, 0.5f);
  addFace(m, -Y, Z, 0.5f);
  return m;
}

MeshData makePlane() {
  MeshData m;
  addFace(m, Vec3(0, 1, 0), Vec3(0, 0, 1), 0.f);
  return m;
}

MeshData makeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= rings; ++k) {
    float t = float(k) / float(rings);
    float a = kPi * t;
    float r = std::sin(a), y = -std::cos(a);
    profile.push_back({0.5f * r, 0.5f * y, r, y, t});
  }
  MeshData m;
  addLathe(m, profile, segments);
  return m;
}

MeshData makeCapsule(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  std::vector<ProfilePoint> profile;
  // Bottom hemisphere from the pole to the equator, then the top one; the
  // step between the two equators is the straight middle.
  for (int half = 0; half < 2; ++half) {
    float centre = half == 0 ? -0.5f : 0.5f;
    for (int k = 0; k <= capRings; ++k) {
      float t = float(k) / float(capRings);
      float a = half == 0 ? -0.5f * kPi * (1.f - t) : 0.5f * kPi * t;
      float r = std::cos(a), y = std::sin(a);
      float height = centre + 0.5f * y;
      profile.push_back({0.5f * r, height, r, y, (height + 1.f) * 0.5f});
    }
  }
  MeshData m;
  addLathe(m, profile, segments);
  return m;
}

MeshData makeCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  addLathe(m, {{0.5f, -1.f, 1.f, 0.f, 0.f}, {0.5f, 1.f, 1.f, 0.f, 1.f}}, segments);
  addDisc(m, 1.f, 1.f, 0.5f, segments);
  addDisc(m, -1.f, -1.f, 0.5f, segments);
  return m;
}

}  // namespace vl
