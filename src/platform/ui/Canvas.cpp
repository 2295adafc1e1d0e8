/*
 * Works out how many window coordinates one canvas unit takes, and registers the canvas with the
 * UiSystem while it is enabled. Each mode is held twice, as the text the scene sets and as the
 * enum that scaleFor reads. awake turns the text into the enum, so scaleFor follows the scene's
 * choice only from then on.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/UiNames.hpp"
#include "platform/ui/UiSystem.hpp"

namespace vl {

namespace {

constexpr UiName<CanvasScaleMode> kScaleModes[] = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize},
};
constexpr UiName<CanvasMatchMode> kMatchModes[] = {
    {"MatchWidthOrHeight", CanvasMatchMode::MatchWidthOrHeight},
    {"Expand", CanvasMatchMode::Expand},
    {"Shrink", CanvasMatchMode::Shrink},
    {"ShorterSide", CanvasMatchMode::ShorterSide},
};

}  // namespace

void Canvas::setScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  // awake parses this name again, so a mode set before it would be lost if the name were left
  // behind.
  scaleModeName_ = uiNameOf(kScaleModes, mode);
}

void Canvas::setMatchMode(CanvasMatchMode mode) {
  matchMode_ = mode;
  matchModeName_ = uiNameOf(kMatchModes, mode);
}

float Canvas::scaleFor(Vec2 screen, float pixelRatio) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
    // With scaleFactor 2 and a pixel ratio of 2, one unit is 2 / 2 = 1 window coordinate.
    float s = scaleFactor / (pixelRatio > 0.f ? pixelRatio : 1.f);
    return std::isfinite(s) && s > 0.f ? s : 1.f;
  }
  // A zero size would lead to a division by zero or the logarithm of zero below.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
  switch (matchMode_) {
    case CanvasMatchMode::Expand: return std::min(rw, rh);
    case CanvasMatchMode::Shrink: return std::max(rw, rh);
    case CanvasMatchMode::ShorterSide:
      // A 1920 × 1080 reference on a 1080 × 1920 screen gives 1080 / 1080 = 1 here, where Expand
      // would give 0.5625.
      return std::min(screen.x, screen.y) / std::min(referenceResolution.x, referenceResolution.y);
    case CanvasMatchMode::MatchWidthOrHeight: break;
  }
  // Blending the logarithms keeps a 2× wider screen and a 2× taller one
  // symmetric around the reference, which a plain average would not.
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Ratios 2 and 0.5 with m = 0.5 have logarithms 1 and -1, which blend to 0 and so to a scale of
  // 1; a plain average would give 1.25.
  return std::exp2(std::log2(rw) * (1.f - m) + std::log2(rh) * m);
}

void Canvas::awake() {
  scaleMode_ = parseUiName(*this, "scaleMode", scaleModeName_, kScaleModes, CanvasScaleMode::ScaleWithScreenSize);
  matchMode_ = parseUiName(*this, "screenMatchMode", matchModeName_, kMatchModes, CanvasMatchMode::MatchWidthOrHeight);
}

void Canvas::onEnable() { scene().system<UiSystem>().addCanvas(*this); }

void Canvas::onDisable() {
  // findSystem: a scene that is being torn down must not grow a new system.
  if (UiSystem* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("sortOrder", &Canvas::sortOrder)
      .field("scaleMode", &Canvas::scaleModeName_)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("screenMatchMode", &Canvas::matchModeName_)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .range(Range::between(0, 1))
      .field("scaleFactor", &Canvas::scaleFactor)
      .range(Range::above(0).orElse(1));
}

}  // namespace vl
