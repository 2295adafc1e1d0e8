#pragma once
// A scene's sky and air ("Environment" in scene files): the sky gradient's
// colours, the sun's glow, and the distance fog that blends far surfaces into
// the horizon. The first shown, enabled one of a scene is used; a scene
// without one gets the default sky and no fog.

#include "platform/core/Registry.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

/// The sky and fog of a scene.
class Environment : public Component {
 public:
  /// Straight up (sRGB); default (0.24, 0.45, 0.78).
  Color zenith{0.24f, 0.45f, 0.78f, 1.f};
  /// At eye level, all round (sRGB); default (0.70, 0.82, 0.93).
  Color horizon{0.70f, 0.82f, 0.93f, 1.f};
  /// Below the horizon, where no ground is drawn (sRGB); default (0.36, 0.35, 0.33).
  Color ground{0.36f, 0.35f, 0.33f, 1.f};
  /// Draw the sun's glow in the light's direction; default on.
  bool sun = true;
  /// Light bounced off the ground onto surfaces facing down, as a share of the
  /// light's ambient, per channel (sRGB); default (0.55, 0.5, 0.45).
  Color groundBounce{0.55f, 0.5f, 0.45f, 1.f};
  /// Distance fog; default on.
  bool fog = true;
  /// The fog's colour (sRGB); alpha 0 (the default) takes the horizon's.
  Color fogColor{0.f, 0.f, 0.f, 0.f};
  /// Metres from the camera where the fog begins; default 40.
  float fogStart = 40.f;
  /// Metres from the camera where the fog hides everything; default 320.
  float fogEnd = 320.f;

  /// What the renderer is given: the sky and the fog.
  SkyDef sky() const;
  FogDef fogDef() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Environment>& t);

 private:
  friend class RenderSystem;
  int listIndex_ = -1;
};

}  // namespace vl
