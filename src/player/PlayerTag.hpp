#pragma once
// The tag of the player's object, as the triggers and hazards test it.

#include "platform/core/Name.hpp"

namespace vl {

/// "Player", made into a Name once.
inline Name playerTag() {
  static const Name tag("Player");
  return tag;
}

}  // namespace vl
