#include "math.hpp"

#include <cmath>

namespace vl {

namespace {
constexpr float kDeg = 0.017453292519943295f;

float wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  // Values a hair under 360 read back as 0, which is what a designer means.
  if (r > 359.9999f) r = 0.f;
  return r + 0.f;  // -0 reads as 0
}
}  // namespace

Quat quatFromEuler(Vec3 d) {
  Quat qx = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 eulerFromQuat(Quat q) {
  q = glm::normalize(q);
  // R = Ry * Rx * Rz. Row 1, column 2 of R is -sin(x).
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-12f) return identityQuat();
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking along up: keep the world's x axis (or z) as the right.
    Vec3 side = std::fabs(z.x) < 0.9f ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 0.f, 1.f);
    x = side - z * glm::dot(z, side);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angleBetween(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0.f;
  float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
  return std::acos(c) / kDeg;
}

}  // namespace vl
