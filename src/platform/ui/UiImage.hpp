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
};

}  // namespace vl
