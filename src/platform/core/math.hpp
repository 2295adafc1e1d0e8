#pragma once
// The engine's maths types. Rotations are quaternions; Euler angles are
// degrees, applied about z, then x, then y, and read back in 0…360.

#define GLM_FORCE_XYZW_ONLY
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Quaternion from Euler angles in degrees: z first, then x, then y.
Quat quatFromEuler(Vec3 degrees);
/// Euler angles in degrees, each in 0…360, of a rotation (the inverse of quatFromEuler).
Vec3 eulerFromQuat(Quat q);
/// Angle in degrees between two vectors (0…180).
float angleBetween(Vec3 a, Vec3 b);
/// The rotation whose forward axis (+z) points along `forward` and whose up
/// axis is as close to `up` as it can be. A zero forward gives the identity;
/// a forward along `up` keeps the world's x axis as its right.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.f, 1.f, 0.f));
/// Identity rotation.
inline Quat identityQuat() { return Quat(1.f, 0.f, 0.f, 0.f); }
/// No component is infinite or not a number.
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace vl
