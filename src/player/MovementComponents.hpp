#pragma once

namespace vl {

/// Registers the movement controller and the first-person look (harmless to call again).
void registerMovementComponents();

}  // namespace vl
