/*
 * Translates key and gamepad button codes to their names and back through two constant tables,
 * each indexed by the enum's value. Code to name is a bounds-checked lookup; name to code is a
 * linear search of the same table that ignores ASCII case. Both directions read one spelling, so
 * they cannot disagree.
 */
#include "platform/input/InputCodes.hpp"

#include <array>
#include <cstddef>

namespace vl {

namespace {

// The order must follow Key, because the enum value is the index: Key::Num0 is 26 and finds "0"
// here. One entry too many fails to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, std::size_t(Key::Count)> kKeyNames = {
    "A",         "B",          "C",        "D",         "E",       "F",        "G",      "H",   "I",
    "J",         "K",          "L",        "M",         "N",       "O",        "P",      "Q",   "R",
    "S",         "T",          "U",        "V",         "W",       "X",        "Y",      "Z",   "0",
    "1",         "2",          "3",        "4",         "5",       "6",        "7",      "8",   "9",
    "LeftArrow", "RightArrow", "UpArrow",  "DownArrow", "Space",   "Return",   "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",     "F2",  "F3",
    "F4",        "F5",         "F6",       "F7",        "F8",      "F9",       "F10",    "F11", "F12",
};

constexpr std::array<std::string_view, std::size_t(PadButton::Count)> kPadNames = {
    "South",      "East",         "West",          "North",  "Back",     "Guide",    "Start",     "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

std::string_view keyName(Key key) {
  auto i = std::size_t(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

// The position of the match becomes the code, so this relies on the table order just as the
// lookups do.
template <class Code, std::size_t N>
std::optional<Code> fromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (sameIgnoringCase(names[i], name)) return Code(i);
  return std::nullopt;
}

std::optional<Key> keyFromName(std::string_view name) { return fromName<Key>(kKeyNames, name); }

std::string_view padButtonName(PadButton button) {
  auto i = std::size_t(button);
  return i < kPadNames.size() ? kPadNames[i] : std::string_view("?");
}

std::optional<PadButton> padButtonFromName(std::string_view name) { return fromName<PadButton>(kPadNames, name); }

}  // namespace vl
