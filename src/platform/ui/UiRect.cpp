/*
 * Computes an element's rectangle from its parent's and its anchors, each axis on its own. Both
 * layout functions share the anchor corners, and the results stay in canvas units; UiSystem maps
 * them to the window.
 */
#include "platform/ui/UiRect.hpp"

namespace vl {

namespace {

struct Corners {
  Vec2 a0, a1, size;
};

Corners corners(const UiBox& parent, const UiAnchors& a) {
  Vec2 span = parent.size();
  Vec2 a0 = parent.min + a.anchorMin * span;
  Vec2 a1 = parent.min + a.anchorMax * span;
  return {a0, a1, (a1 - a0) + a.sizeDelta};
}

}  // namespace

Vec2 layoutPivot(const UiBox& parent, const UiAnchors& a) {
  Corners c = corners(parent, a);
  return c.a0 + (c.a1 - c.a0) * a.pivot + a.anchoredPosition;
}

// For a parent from 0 to 800, anchors 0.25 and 0.75, sizeDelta −20 and a centred pivot, the size
// is 380 and the box runs from 210 to 590.
UiBox layoutBox(const UiBox& parent, const UiAnchors& a) {
  Corners c = corners(parent, a);
  Vec2 min = layoutPivot(parent, a) - a.pivot * c.size;
  return {min, min + c.size};
}

void UiRect::reflect(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin)
      .range(Range::between(0, 1))
      .field("anchorMax", &UiRect::anchorMax)
      .range(Range::between(0, 1))
      .field("pivot", &UiRect::pivot)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .field("sizeDelta", &UiRect::sizeDelta)
      .property("screenMin", &UiRect::screenMin)
      .property("screenMax", &UiRect::screenMax);
}

}  // namespace vl
