#pragma once
// What the side game's components share: the "floor" tag and numbers written
// the way the health and score texts show them.

#include <cstdio>
#include <string>

#include "platform/core/Name.hpp"

namespace vl {

/// The tag of the ground the player jumps from and the falling objects score on.
inline Name floorTag() {
  static const Name tag("floor");
  return tag;
}

/// A number in general format, up to 7 significant digits: 75, -25, 2.5.
inline std::string generalNumber(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", double(v));
  return text;
}

}  // namespace vl
