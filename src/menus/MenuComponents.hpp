#pragma once

namespace vl {

/// Registers the menus' component types: the main menu, the season and
/// level-info panels, the first launch, the advert start-up, the language carousel.
void registerMenuComponents();

}  // namespace vl
