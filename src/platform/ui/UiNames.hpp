#pragma once
// Choices that scene files name by string (scale modes, alignments, fill
// methods): turned into the enum once, when the component wakes.

#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/log.hpp"

namespace vl {

/// One name a scene file may give a choice.
template <class E>
struct UiName {
  const char* name;
  E value;
};

template <class E>
const char* uiNameOf(std::span<const UiName<E>> names, E value) {
  for (const UiName<E>& n : names)
    if (n.value == value) return n.name;
  return "";
}

template <class E, std::size_t N>
const char* uiNameOf(const UiName<E> (&names)[N], E value) {
  return uiNameOf(std::span<const UiName<E>>(names), value);
}

/// The choice named by text; a name that is not one of them is bad scene data:
/// it is logged with the object, component and field, and the fallback is
/// used (and written back into text, so the dump shows what is in force).
template <class E, std::size_t N>
E parseUiName(const Component& owner, std::string_view field, std::string& text, const UiName<E> (&names)[N],
              E fallback) {
  for (const UiName<E>& n : names)
    if (text == n.name) return n.value;
  std::string valid;
  for (const UiName<E>& n : names) valid += (valid.empty() ? "" : ", ") + std::string(n.name);
  owner.log().error(owner.object().path() + " " + owner.type().name + "." + std::string(field) + ": expected one of " +
                    valid + ", got \"" + text + "\"; using " + uiNameOf(names, fallback));
  text = uiNameOf(names, fallback);
  return fallback;
}

}  // namespace vl
