/*
 * Keeps a label's alignment in two forms: the name that scene files carry and the enum value that
 * alignment() returns. Loading fills in only the name, awake() parses it into the value, and
 * setAlignment() writes both.
 */
#include "platform/ui/UiText.hpp"

#include "platform/ui/UiNames.hpp"

namespace vl {

namespace {

constexpr UiName<TextAlignment> kAlignments[] = {
    {"UpperLeft", TextAlignment::UpperLeft},       {"UpperCenter", TextAlignment::UpperCenter},
    {"UpperRight", TextAlignment::UpperRight},     {"MiddleLeft", TextAlignment::MiddleLeft},
    {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},       {"LowerCenter", TextAlignment::LowerCenter},
    {"LowerRight", TextAlignment::LowerRight},
};

}  // namespace

void UiText::setAlignment(TextAlignment a) {
  alignment_ = a;
  // The name follows the value, so a later awake() parses this alignment again and does not bring
  // back the old one.
  alignmentName_ = uiNameOf(kAlignments, a);
}

void UiText::awake() {
  // Until this runs, alignment() still returns the default, whatever name was loaded.
  alignment_ = parseUiName(*this, "alignment", alignmentName_, kAlignments, TextAlignment::MiddleCenter);
}

void UiText::reflect(TypeBuilder<UiText>& t) {
  t.field("text", &UiText::text)
      .field("fontSize", &UiText::fontSize)
      .range(Range::atLeast(0))
      .field("color", &UiText::color)
      .field("alignment", &UiText::alignmentName_)
      .field("wordWrap", &UiText::wordWrap)
      .field("raycastTarget", &UiText::raycastTarget)
      .op("SetText", &UiText::SetText);
}

}  // namespace vl
