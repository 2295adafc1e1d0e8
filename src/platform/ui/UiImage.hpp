#pragma once
// An image ("Image" in scene files): a coloured rectangle, or a texture tinted
// by the colour, optionally filled only in part (progress bars, radial
// timers). A shown image that is a raycast target takes presses, so it blocks
// whatever lies under it: this is how lock overlays stop clicks.

#include <string>
#include <vector>

#include "platform/core/Registry.hpp"

namespace vl {

/// Which part of the image fillAmount shows.
enum class FillMethod {
  None,        ///< the whole image, whatever fillAmount is
  Horizontal,  ///< a band from the left (origin 0) or the right (origin 1)
  Vertical,    ///< a band from the bottom (origin 0) or the top (origin 1)
  Radial,      ///< a sector about the centre, from the top (origin 0), right (1), bottom (2) or left (3)
};

/// An image.
class UiImage : public Component {
 public:
  /// Colour and opacity; multiplies the texture. Default opaque white.
  Color color{};
  /// Texture file, relative to the asset folder; empty: a plain rectangle.
  std::string texture;
  /// Takes presses and blocks what is under it; default on.
  bool raycastTarget = true;
  /// Where the fill starts; see FillMethod. Default 0.
  int fillOrigin = 0;
  /// Radial fill turns clockwise on screen; default on.
  bool fillClockwise = true;
  /// The image material's main texture ("_MainTex") tiling: how many times
  /// the texture fits across the image; default (1, 1).
  Vec2 mainTextureScale{1, 1};

  /// The image material's main texture ("_MainTex") offset, in whole
  /// textures, with v up as on surfaces: a texture coordinate is
  /// uv × mainTextureScale + offset, and the texture repeats, so (0, 0.5)
  /// shows it shifted by half its height. Scrolling backgrounds set it every frame.
  Vec2 mainTextureOffset() const { return mainTextureOffset_; }
  void setMainTextureOffset(Vec2 offset) { mainTextureOffset_ = offset; }
  /// Where a point of the rectangle's unit square (x right, y down) samples
  /// the texture, in the interface's texture coordinates (v down).
  Vec2 textureCoordinate(Vec2 unitPoint) const;

  /// Fill method; the scene names it "None" (default), "Horizontal", "Vertical" or "Radial".
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m);
  /// The part shown, 0…1; default 1.
  float fillAmount() const { return fillAmount_; }
  /// Kept within 0…1; a value that is not a number counts as 0.
  void setFillAmount(float amount);
  void SetFillAmount(float amount) { setFillAmount(amount); }

  /// The shown part as a polygon in the rectangle's unit square (x right,
  /// y down, (0, 0) the top-left corner), ready to fan from its first point;
  /// empty when nothing shows.
  std::vector<Vec2> fillShape() const;

  void awake() override;
  static void reflect(TypeBuilder<UiImage>& t);

 private:
  std::string fillMethodName_ = "None";
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1.f;
  Vec2 mainTextureOffset_{0, 0};
};

}  // namespace vl
