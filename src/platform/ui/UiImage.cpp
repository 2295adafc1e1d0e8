#include "platform/ui/UiImage.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/UiNames.hpp"

namespace vl {

namespace {

constexpr UiName<FillMethod> kFillMethods[] = {
    {"None", FillMethod::None},
    {"Horizontal", FillMethod::Horizontal},
    {"Vertical", FillMethod::Vertical},
    {"Radial", FillMethod::Radial},
};

float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

Vec2 rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where a ray from the centre in direction d leaves the square [−1, 1]²,
// in unit-square coordinates.
Vec2 edgePoint(Vec2 d) {
  Vec2 p = d / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2(0.5f) + 0.5f * p;
}

std::vector<Vec2> radialShape(float amount, int origin, bool clockwise) {
  constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
  // With y down, a positive rotation turns clockwise on screen.
  const Vec2 starts[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Vec2 start = starts[std::clamp(origin, 0, 3)];
  float sweep = amount * kTurn, sign = clockwise ? 1.f : -1.f;

  // The corners passed on the way bend the edge; collect them by the angle
  // at which the sweep reaches them.
  std::vector<float> bends;
  for (Vec2 corner : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
    float a = sign * (std::atan2(corner.y, corner.x) - std::atan2(start.y, start.x));
    a = std::fmod(a + 2.f * kTurn, kTurn);
    if (a > 0.f && a < sweep) bends.push_back(a);
  }
  std::sort(bends.begin(), bends.end());

  std::vector<Vec2> shape{Vec2(0.5f), edgePoint(start)};
  for (float a : bends) shape.push_back(edgePoint(rotate(start, sign * a)));
  shape.push_back(edgePoint(rotate(start, sign * sweep)));
  return shape;
}

}  // namespace

void UiImage::setFillMethod(FillMethod m) {
  fillMethod_ = m;
  fillMethodName_ = uiNameOf(kFillMethods, m);
}

void UiImage::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

std::vector<Vec2> UiImage::fillShape() const {
  const float a = clamp01(fillAmount_);
  if (fillMethod_ == FillMethod::None) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (a <= 0.f) return {};
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      float x0 = fillOrigin == 1 ? 1.f - a : 0.f, x1 = x0 + a;
      return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
    }
    case FillMethod::Vertical: {
      float y0 = fillOrigin == 1 ? 0.f : 1.f - a, y1 = y0 + a;
      return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
    }
    case FillMethod::Radial: return radialShape(a, fillOrigin, fillClockwise);
    case FillMethod::None: break;
  }
  return {};
}

Vec2 UiImage::textureCoordinate(Vec2 p) const {
  // Interface textures have their top row at v = 0; the material's offset
  // and tiling count v from the bottom, as on surfaces.
  const float u = p.x * mainTextureScale.x + mainTextureOffset_.x;
  const float v = (1.f - p.y) * mainTextureScale.y + mainTextureOffset_.y;
  return {u, 1.f - v};
}

void UiImage::awake() {
  fillMethod_ = parseUiName(*this, "fillMethod", fillMethodName_, kFillMethods, FillMethod::None);
  // A scene value out of range would draw past the image's own rectangle.
  fillAmount_ = clamp01(fillAmount_);
}

void UiImage::reflect(TypeBuilder<UiImage>& t) {
  t.field("color", &UiImage::color)
      .field("texture", &UiImage::texture)
      .field("raycastTarget", &UiImage::raycastTarget)
      .field("fillMethod", &UiImage::fillMethodName_)
      .field("fillAmount", &UiImage::fillAmount_)
      .field("fillOrigin", &UiImage::fillOrigin)
      .field("fillClockwise", &UiImage::fillClockwise)
      .field("mainTextureScale", &UiImage::mainTextureScale)
      .field("mainTextureOffset", &UiImage::mainTextureOffset_)
      .op("SetFillAmount", &UiImage::SetFillAmount);
}

}  // namespace vl
