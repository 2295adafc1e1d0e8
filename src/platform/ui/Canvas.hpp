#pragma once
// The root of an interface layout: it covers the whole screen and scales its
// canvas units to window coordinates so one layout fits phones and desktops.
// Showing and hiding a canvas is showing and hiding its object.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

/// How a canvas turns canvas units into window coordinates.
enum class CanvasScaleMode {
  ConstantPixelSize,    ///< one canvas unit is scaleFactor device pixels
  ScaleWithScreenSize,  ///< the reference resolution is scaled to the screen
};

/// How ScaleWithScreenSize picks its factor when the aspect ratio differs.
enum class CanvasMatchMode {
  MatchWidthOrHeight,  ///< between the width and height ratios, by matchWidthOrHeight
  Expand,              ///< the smaller ratio: the reference area stays on screen
  Shrink,              ///< the larger ratio: the reference area covers the screen
  ShorterSide,         ///< the screen's shorter side over the reference's shorter side,
                       ///< so a layout keeps its size turned to portrait
};

/// The root of a layout, drawn over the scene.
class Canvas : public Component {
 public:
  /// Canvases with a higher order are drawn over lower ones and take presses
  /// first; equal orders go by their place in the scene (later on top). Default 0.
  int sortOrder = 0;
  /// The layout's design size, canvas units; default 1920 × 1080.
  Vec2 referenceResolution{1920.f, 1080.f};
  /// MatchWidthOrHeight: 0 follows the width, 1 the height, between blends
  /// them on a log scale; default 0.5.
  float matchWidthOrHeight = 0.5f;
  /// ConstantPixelSize: device pixels per canvas unit; default 1.
  float scaleFactor = 1.f;

  /// Scale mode; the scene names it "ConstantPixelSize" or "ScaleWithScreenSize" (default).
  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(CanvasScaleMode mode);
  /// Match mode; the scene names it "MatchWidthOrHeight" (default), "Expand", "Shrink" or "ShorterSide".
  CanvasMatchMode matchMode() const { return matchMode_; }
  void setMatchMode(CanvasMatchMode mode);

  /// Window coordinates per canvas unit for a screen of that size
  /// (window coordinates) and pixel ratio (device pixels per coordinate).
  float scaleFor(Vec2 screen, float pixelRatio) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Canvas>& t);

 private:
  std::string scaleModeName_ = "ScaleWithScreenSize";
  std::string matchModeName_ = "MatchWidthOrHeight";
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  CanvasMatchMode matchMode_ = CanvasMatchMode::MatchWidthOrHeight;
};

}  // namespace vl
