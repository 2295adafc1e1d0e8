#pragma once
// The scene's sun ("Light" in scene files): one directional light that
// shines along its object's forward (+Z) axis. The first shown, enabled
// light of a scene is the one drawn; a scene without one gets the default sun.

#include "platform/core/Registry.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

/// A directional light along its object's forward axis.
class Light : public Component {
 public:
  /// The light's colour (sRGB); default warm white (1, 0.96, 0.88).
  Color color{1.f, 0.96f, 0.88f, 1.f};
  /// Multiplies the colour; default 1.1.
  float intensity = 1.1f;
  /// Light from the sky on every surface, shadowed or not (sRGB); default (0.42, 0.47, 0.56).
  Color ambient{0.42f, 0.47f, 0.56f, 1.f};

  /// What the renderer is given for this light.
  LightDef def() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Light>& t);

 private:
  friend class RenderSystem;
  int listIndex_ = -1;
};

}  // namespace vl
