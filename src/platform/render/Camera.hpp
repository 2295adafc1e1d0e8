#pragma once
// The camera a scene is seen through: its object's placement is the eye.

#include "platform/core/Registry.hpp"

namespace vl {

/// The scene camera component; the renderer draws through the preferred one.
class Camera : public Component {
 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  /// Near and far clipping distances, world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  static void reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
  }
};

}  // namespace vl
