#pragma once
// The advertising SDK, as the game sees it: something to initialise once,
// with the player's consent, and nothing else. The SDK in use is the one of
// the process, as a vendor's SDK is; this build's is a stub that writes one
// log line with the consent in force and never opens a network connection.
// Tests put a recording SDK in its place.

#include <memory>

namespace vl {

class Log;

/// What the player agreed to on the consent panel.
struct AdvertConsent {
  /// Only non-personalised adverts (the store's "isNonPesonalAds" = 1).
  bool nonPersonalisedOnly = false;
};

/// Told when an initialisation has finished; the game's does nothing.
class AdvertInitListener {
 public:
  virtual ~AdvertInitListener() = default;
  virtual void onInitializationComplete() = 0;
};

/// An advertising SDK.
class AdvertisingSdk {
 public:
  virtual ~AdvertisingSdk() = default;
  /// Starts the SDK with the consent in force; the listener is told when it is done.
  virtual void initialize(const AdvertConsent& consent, Log& log,
                          const std::shared_ptr<AdvertInitListener>& listener) = 0;
};

/// This build's SDK: logs "adverts: initialised (stub, no network connection); …"
/// with the consent, opens nothing, and tells the listener at once.
class StubAdvertisingSdk : public AdvertisingSdk {
 public:
  void initialize(const AdvertConsent& consent, Log& log, const std::shared_ptr<AdvertInitListener>& listener) override;
};

/// The SDK in use: the stub unless one was put in its place.
AdvertisingSdk& advertisingSdk();
/// Puts an SDK in place of the one in use (tests); null puts the stub back.
void useAdvertisingSdk(std::unique_ptr<AdvertisingSdk> sdk);

}  // namespace vl
