#pragma once
// A scrolling interface texture: every frame it sets the main texture
// ("_MainTex") offset of the image on its object to (0, real time since the
// start × scrollSpeed). Real time, so it scrolls on at the same speed during
// pause and slow motion. Without an image on its object it logs one error
// line at start and does nothing.

#include "platform/core/Registry.hpp"

namespace vl {

class UiImage;

class ShaderOffset : public Component {
 public:
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<ShaderOffset>& t);

 private:
  /// Texture offset per real second, in whole textures.
  float scrollSpeed = 0.5f;
  /// The image whose material scrolls, found at start.
  Ref<UiImage> rend;
};

}  // namespace vl
