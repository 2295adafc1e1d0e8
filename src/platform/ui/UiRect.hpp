#pragma once
// Anchored layout of an interface element inside its parent's rectangle.
//
// Layout units are canvas units, x right and y up, (0, 0) at the parent's
// bottom-left corner. With the parent's rectangle P:
//   anchor corners  a0 = P.min + anchorMin × P.size,  a1 = P.min + anchorMax × P.size
//   size            (a1 − a0) + sizeDelta
//   pivot point     lerp(a0, a1, pivot) + anchoredPosition
//   rectangle       from pivot point − pivot × size, of that size
// So with both anchors at one point the element has the fixed size sizeDelta
// and sits anchoredPosition away from that point; with anchors apart it
// stretches with the parent, sizeDelta being what it adds to the anchors' span.
// The object's local scale (x, y) scales the element and everything under it
// about its pivot point. Rotation and position of the object are not used.

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

namespace vl {

/// A rectangle in canvas units, x right and y up.
struct UiBox {
  /// Bottom-left corner.
  Vec2 min{0.f};
  /// Top-right corner.
  Vec2 max{0.f};

  Vec2 size() const { return max - min; }
};

/// Anchors, pivot, position and size of one element, as UiRect holds them.
struct UiAnchors {
  /// Lower-left anchor, 0…1 of the parent's rectangle.
  Vec2 anchorMin{0.5f};
  /// Upper-right anchor, 0…1 of the parent's rectangle.
  Vec2 anchorMax{0.5f};
  /// The point of the element that anchoredPosition places, 0…1 of its own size.
  Vec2 pivot{0.5f};
  /// Offset of the pivot from the anchors' reference point, canvas units.
  Vec2 anchoredPosition{0.f};
  /// Size added to the anchors' span, canvas units (the size itself when the anchors meet).
  Vec2 sizeDelta{100.f};
};

/// The element's rectangle inside its parent's, by the rule at the top of this file.
UiBox layoutBox(const UiBox& parent, const UiAnchors& anchors);
/// The pivot point of that rectangle.
Vec2 layoutPivot(const UiBox& parent, const UiAnchors& anchors);

/// Layout data of an interface element. Objects under a canvas without one
/// fill their parent's rectangle.
class UiRect : public Component {
 public:
  /// Lower-left anchor, 0…1 of the parent's rectangle; default (0.5, 0.5).
  Vec2 anchorMin{0.5f};
  /// Upper-right anchor, 0…1 of the parent's rectangle; default (0.5, 0.5).
  Vec2 anchorMax{0.5f};
  /// The element's own point that is placed, 0…1 of its size; default (0.5, 0.5).
  Vec2 pivot{0.5f};
  /// Pivot offset from the anchors' reference point, canvas units; default (0, 0).
  Vec2 anchoredPosition{0.f};
  /// Size added to the anchors' span, canvas units; default (100, 100).
  Vec2 sizeDelta{100.f};

  UiAnchors anchors() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  /// Where the element was last laid out, window coordinates (y down).
  const ScreenRect& screenRect() const { return screenRect_; }

  static void reflect(TypeBuilder<UiRect>& t);

 private:
  friend class UiSystem;
  Vec2 screenMin() const { return screenRect_.min; }
  Vec2 screenMax() const { return screenRect_.max; }
  ScreenRect screenRect_{};
};

}  // namespace vl
