#pragma once
// The render-resolution downsampling component of a camera
// ("DownsamplingEffect" in scene files): the scene is drawn at a fraction of
// the screen's resolution, one fraction while the camera moves and another
// while it is still. The graphics settings set both to the player's choice.
//
// Each scale is kept within 0.1…1.0, and a value equal to the one held is
// ignored. Without this component on the drawing camera the scene is drawn
// at full resolution.

#include "platform/core/Registry.hpp"
#include "platform/render/Downsampler.hpp"

namespace vl {

class Renderer;

/// The camera's two render scales.
class DownsamplingEffect : public Component {
 public:
  /// Render scale while the camera moves, 0.1…1.0; default 1. Set it through
  /// setMovingRenderScale to have it limited at once.
  float movingRenderScale = 1.f;
  /// Render scale while the camera is still, 0.1…1.0; default 1.
  float stillRenderScale = 1.f;

  /// Sets the scale used while the camera moves, limited to 0.1…1.0. A value
  /// equal to the one held (after limiting), or one that is not a number, is
  /// ignored. Returns whether the held value changed.
  bool setMovingRenderScale(float scale);
  /// The same for the scale used while the camera is still.
  bool setStillRenderScale(float scale);
  /// The scale the last drawn frame used.
  float renderScale() const { return downsampler_.renderScale(); }

  /// Picks this frame's scale by the camera's motion and hands it to the
  /// renderer (the render system calls it every drawn frame).
  void drive(Renderer& renderer, Vec3 cameraPosition, Quat cameraRotation);

  void awake() override;
  static void reflect(TypeBuilder<DownsamplingEffect>& t);

 private:
  // Takes up values written straight into the fields, limited like the setters.
  void sync();
  Downsampler downsampler_;
};

}  // namespace vl
