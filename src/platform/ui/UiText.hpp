#pragma once
// A text label ("Text" in scene files): UTF-8 text drawn in the interface font
// (Latin and Cyrillic) inside its element's rectangle.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

/// Where the text sits in its rectangle.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A text label.
class UiText : public Component {
 public:
  /// The text, UTF-8; "\n" starts a new line. Default empty.
  std::string text;
  /// Height of a line, canvas units; default 36.
  float fontSize = 36.f;
  /// Colour and opacity; default white.
  Color color{};
  /// Break lines at word boundaries to fit the rectangle's width; default on.
  bool wordWrap = true;
  /// Takes presses (and so blocks what is under it); default off, so labels
  /// on buttons never get in the way.
  bool raycastTarget = false;

  /// Alignment; the scene names it "UpperLeft" … "LowerRight" (default "MiddleCenter").
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a);

  void SetText(const std::string& s) { text = s; }

  void awake() override;
  static void reflect(TypeBuilder<UiText>& t);

 private:
  std::string alignmentName_ = "MiddleCenter";
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace vl
