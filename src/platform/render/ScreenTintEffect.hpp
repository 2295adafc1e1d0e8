#pragma once
// A tint over the whole picture ("ScreenTintEffect" in scene files): while
// its object is shown and it is enabled, the final pass recolours the frame
// towards `color` by `strength`, keeping each pixel's brightness. Slow motion
// shows one (its camera effect object), so does being under water. The first
// one shown in a scene is the one drawn; with none the picture is untinted.

#include "platform/core/Registry.hpp"

namespace vl {

class RenderSystem;

class ScreenTintEffect : public Component {
 public:
  /// The tint (sRGB); default a cold blue.
  Color color{0.55f, 0.7f, 1.f, 1.f};
  /// 0 leaves the picture, 1 recolours it fully; default 0.35.
  float strength = 0.35f;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<ScreenTintEffect>& t);

 private:
  friend class RenderSystem;
  int listIndex_ = -1;
};

}  // namespace vl
