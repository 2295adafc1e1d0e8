/*
 * Enters the menus' component types in the shared type registry, each under its class name, and
 * ties two key constants together at build time.
 */
#include "menus/MenuComponents.hpp"

#include "levelflow/PrefKeys.hpp"
#include "menus/AdvertStartup.hpp"
#include "menus/ChooseLocalPanel.hpp"
#include "menus/FirstLaunch.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MainMenuController.hpp"
#include "menus/ModeMarks.hpp"
#include "platform/core/Registry.hpp"
#include "platform/packages/Localization.hpp"

namespace vl {

// The store's key table lists the key the localisation package keeps the language under.
static_assert(Localization::kPrefKey == prefkey::chosenLanguage);

void registerMenuComponents() {
  // The initialiser of a local static runs at the first call only, so calling the function again
  // adds no type twice.
  static const bool once = [] {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<MainMenu>("MainMenu");
    r.add<MainMenuController>("MainMenuController");
    r.add<FirstLaunch>("FirstLaunch");
    r.add<AdvertStartup>("AdvertStartup");
    r.add<ChooseLocalPanel>("ChooseLocalPanel");
    r.add<ModeMarks>("ModeMarks");
    return true;
  }();
  (void)once;
}

}  // namespace vl
