/*
 * Keeps the one advertising SDK of the process behind a single owning pointer that is never null,
 * so callers can use advertisingSdk() without a check.
 */
#include "platform/packages/Advertising.hpp"

#include "platform/core/log.hpp"

namespace vl {

namespace {

// The static is made on first use, so it does not depend on the order in which other globals are
// set up.
std::unique_ptr<AdvertisingSdk>& sdkInUse() {
  static std::unique_ptr<AdvertisingSdk> sdk = std::make_unique<StubAdvertisingSdk>();
  return sdk;
}

}  // namespace

void StubAdvertisingSdk::initialize(const AdvertConsent& consent, Log& log,
                                    const std::shared_ptr<AdvertInitListener>& listener) {
  log.info(std::string("adverts: initialised (stub, no network connection); consent isNonPesonalAds = ") +
           (consent.nonPersonalisedOnly ? "1: non-personalised adverts only" : "0: personalised adverts allowed"));
  if (listener) listener->onInitializationComplete();
}

AdvertisingSdk& advertisingSdk() { return *sdkInUse(); }

void useAdvertisingSdk(std::unique_ptr<AdvertisingSdk> sdk) {
  // The previous SDK is destroyed here, which ends every reference advertisingSdk() gave out
  // before.
  sdkInUse() = sdk ? std::move(sdk) : std::make_unique<StubAdvertisingSdk>();
}

}  // namespace vl
