#pragma once
// The render-resolution downsampling component the graphics settings drive:
// the scene is drawn at a fraction of the screen's resolution, one fraction
// while the camera moves and another while it is still, and the renderer is
// told which one is in force each frame.

#include "platform/core/math.hpp"

namespace vl {

class Renderer;

/// Starting values and how much camera motion counts as moving.
struct DownsamplerDef {
  /// Render scale while the camera moves (0.1…1.0).
  float movingRenderScale = 1.f;
  /// Render scale while the camera is still (0.1…1.0).
  float stillRenderScale = 1.f;
  /// Camera travel in one frame above which it counts as moving, metres.
  float moveThreshold = 1e-4f;
  /// Camera turn in one frame above which it counts as moving, degrees.
  float turnThreshold = 0.01f;
};

/// Holds the two render scales and picks one by the camera's motion.
class Downsampler {
 public:
  static constexpr float kMinScale = 0.1f;
  static constexpr float kMaxScale = 1.f;

  explicit Downsampler(const DownsamplerDef& def = {});

  /// Sets the render scale used while the camera moves, limited to 0.1…1.0.
  /// A value equal to the one held (after limiting) is ignored, and so is one
  /// that is not a number. Returns whether the held value changed.
  bool setMovingRenderScale(float scale);
  /// The same for the render scale used while the camera is still.
  bool setStillRenderScale(float scale);
  float movingRenderScale() const { return moving_; }
  float stillRenderScale() const { return still_; }

  /// Takes this frame's camera placement and returns the render scale in
  /// force: the moving one if the camera moved since the last call, else the
  /// still one. The first call counts as still.
  float update(Vec3 cameraPosition, Quat cameraRotation);
  bool cameraMoving() const { return cameraMoving_; }
  /// The scale the last update chose.
  float renderScale() const { return cameraMoving_ ? moving_ : still_; }
  /// update(), then hands the scale to the renderer.
  void drive(Renderer& renderer, Vec3 cameraPosition, Quat cameraRotation);

 private:
  static bool assign(float& held, float value);

  float moving_;
  float still_;
  float moveThreshold_;
  float turnThreshold_;
  bool havePrevious_ = false;
  bool cameraMoving_ = false;
  Vec3 lastPosition_{0.f};
  Quat lastRotation_ = identityQuat();
};

}  // namespace vl
