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
  /// A flat, parallel view (2D scenes) instead of perspective; default off.
  bool orthographic = false;
  /// Half the height of the orthographic view, world units; the width
  /// follows the window's aspect. Default 5.
  float orthographicSize = 5;

  static void reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .range(Range::between(1, 179))
        .field("nearClipPlane", &Camera::nearClipPlane)
        .range(Range::above(0).orElse(0.01))
        .field("farClipPlane", &Camera::farClipPlane)
        .range(Range::above(0).orElse(1000))
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .range(Range::above(0).orElse(5));
  }
};

}  // namespace vl
