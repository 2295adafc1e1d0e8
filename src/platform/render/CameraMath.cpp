#include "platform/render/CameraMath.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace vl {

Mat4 viewMatrix(const CameraDef& camera) {
  Mat4 world = glm::translate(Mat4(1.f), camera.position) * glm::mat4_cast(glm::normalize(camera.rotation));
  return glm::inverse(world);
}

Mat4 projectionMatrix(const CameraDef& camera, float aspect) {
  float fov = glm::clamp(camera.fieldOfView, 1.f, 179.f);
  float nearPlane = std::max(camera.nearPlane, 1e-4f);
  float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
  float a = aspect > 0.f ? aspect : 1.f;
  if (camera.orthographic) {
    float h = std::max(camera.orthographicSize, 1e-4f);
    return glm::orthoLH_NO(-h * a, h * a, -h, h, nearPlane, farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fov), a, nearPlane, farPlane);
}

Vec3 cameraForward(const CameraDef& camera) { return glm::normalize(camera.rotation) * Vec3(0, 0, 1); }

Mat4 shadowViewProjection(const CameraDef& camera, float aspect, Vec3 lightDirection, float distance, int mapSize,
                          float casterReach, float* texelSize) {
  Vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0, -1, 0);
  float nearPlane = std::max(camera.nearPlane, 1e-4f);
  float farPlane = std::min(std::max(camera.farPlane, nearPlane * 1.001f), std::max(distance, nearPlane * 1.001f));

  // The slice of the view to cover, as a sphere: its size does not change as
  // the camera turns, so the texel grid below stays put.
  float fov = glm::radians(glm::clamp(camera.fieldOfView, 1.f, 179.f));
  float ty = std::tan(fov * 0.5f), tx = ty * (aspect > 0.f ? aspect : 1.f);
  float diag2 = tx * tx + ty * ty;
  // Centre on the view axis that is equally far from the near and far corners.
  float z = glm::clamp(0.5f * (nearPlane + farPlane) * (1.f + diag2), nearPlane, farPlane);
  float dFar = farPlane - z, dNear = z - nearPlane;
  float radius =
      std::sqrt(std::max(dFar * dFar + farPlane * farPlane * diag2, dNear * dNear + nearPlane * nearPlane * diag2));
  Vec3 centre = camera.position + cameraForward(camera) * z;

  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightRotation = glm::lookAtLH(Vec3(0.f), dir, up);
  // Snap the centre to whole texels in the light's view.
  float texel = 2.f * radius / float(mapSize > 0 ? mapSize : 1);
  if (texelSize) *texelSize = texel;
  Vec4 c = lightRotation * Vec4(centre, 1.f);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  Vec3 snapped = Vec3(glm::inverse(lightRotation) * c);

  Vec3 eye = snapped - dir * (radius + casterReach);
  Mat4 view = glm::lookAtLH(eye, snapped, up);
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, 2.f * radius + casterReach);
  return proj * view;
}

}  // namespace vl
