/*
 * Reads the stored advert choice once at start and passes it to the advertising SDK with a shared
 * listener that ignores completion.
 */
#include "menus/AdvertStartup.hpp"

#include "levelflow/PrefKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/Advertising.hpp"

namespace vl {

namespace {

class IgnoreCompletion : public AdvertInitListener {
 public:
  void onInitializationComplete() override {}
};

// Made once and handed to every initialisation.
const std::shared_ptr<AdvertInitListener>& completionListener() {
  static const std::shared_ptr<AdvertInitListener> listener = std::make_shared<IgnoreCompletion>();
  return listener;
}

}  // namespace

void AdvertStartup::start() {
  // Only a stored 1 asks for non-personalised adverts; any other value gives false.
  const AdvertConsent consent{.nonPersonalisedOnly = engine().prefs().getInt(prefkey::isNonPesonalAds) == 1};
  advertisingSdk().initialize(consent, log(), completionListener());
}

void AdvertStartup::reflect(TypeBuilder<AdvertStartup>&) {}

}  // namespace vl
