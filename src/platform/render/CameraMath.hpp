#pragma once
// Camera and light maths, free of GL. The engine's world is left-handed:
// +X right, +Y up, +Z forward, and a camera looks along its own +Z.

#include "platform/core/math.hpp"

namespace vl {

/// Where a frame is seen from.
struct CameraDef {
  /// World position, metres.
  Vec3 position{0.f};
  /// World rotation; the camera looks along rotation * +Z with rotation * +Y up.
  Quat rotation = identityQuat();
  /// Vertical field of view, degrees (kept within 1…179).
  float fieldOfView = 60.f;
  /// Near clip distance, metres.
  float nearPlane = 0.3f;
  /// Far clip distance, metres.
  float farPlane = 1000.f;
  /// Parallel projection (a flat 2D view) instead of perspective.
  bool orthographic = false;
  /// With `orthographic`: half the height of the picture, metres (its width
  /// follows the aspect).
  float orthographicSize = 5.f;
};

/// World to camera space (+X right, +Y up, +Z into the picture).
Mat4 viewMatrix(const CameraDef& camera);
/// Camera space to clip space for a picture of that width / height:
/// perspective, or parallel when the camera is orthographic.
Mat4 projectionMatrix(const CameraDef& camera, float aspect);
/// Direction the camera looks along, world space.
Vec3 cameraForward(const CameraDef& camera);

/// World to the shadow map's clip space for a directional light travelling
/// along `lightDirection`, covering what the camera sees up to `distance`
/// metres. The covered area moves in whole shadow-map texels so shadow edges
/// do not crawl as the camera moves. `casterReach` is how far behind the
/// covered area (towards the light) objects still cast into it. texelSize,
/// when given, receives the world size of one shadow-map texel.
Mat4 shadowViewProjection(const CameraDef& camera, float aspect, Vec3 lightDirection, float distance, int mapSize,
                          float casterReach = 100.f, float* texelSize = nullptr);

}  // namespace vl
