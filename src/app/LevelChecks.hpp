#pragma once
// Checks of whole levels that --validate adds to the file checks: warnings
// about a level that loads but plays badly.

#include <string>
#include <vector>

#include "platform/scenes/SceneDescription.hpp"

namespace vl {

/// Warnings about one parsed scene, one line each naming the file:
/// a scene with a player (a Pure_FPP_Controller) and no trap volume (a
/// TrapTrigger on a trigger box) below its lowest solid box and across the
/// span of its solid boxes, so a fall off the world would never end.
std::vector<std::string> levelWarnings(const SceneDescription& scene);

}  // namespace vl
