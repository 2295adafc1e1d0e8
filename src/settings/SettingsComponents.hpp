#pragma once
// Registers the settings panels' component types: graphics, sound, look
// sensitivity, advert consent.

namespace vl {

/// Registers the settings folder's component types (harmless to call again).
void registerSettingsComponents();

}  // namespace vl
