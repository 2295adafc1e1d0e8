// The advertising stub: one line with the consent in force, and the listener told.

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/packages/Advertising.hpp"

namespace vl::test {
namespace {

// Counts the callbacks, so the test can tell one notification per initialize call from a listener
// told once or not at all.
struct Counting : AdvertInitListener {
  int told = 0;
  void onInitializationComplete() override { ++told; }
};

TEST(AdvertisingTest, TheStubLogsTheConsentAndTellsTheListener) {
  Log log;
  log.setEcho(false);
  auto listener = std::make_shared<Counting>();
  StubAdvertisingSdk sdk;
  // Both calls share one SDK object and one listener, so the second must log its own consent and
  // notify again: two lines and a count of 2.
  sdk.initialize({.nonPersonalisedOnly = true}, log, listener);
  sdk.initialize({.nonPersonalisedOnly = false}, log, listener);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text,
            "adverts: initialised (stub, no network connection); consent isNonPesonalAds = 1: non-personalised "
            "adverts only");
  EXPECT_EQ(log.lines()[1].text,
            "adverts: initialised (stub, no network connection); consent isNonPesonalAds = 0: personalised adverts "
            "allowed");
  EXPECT_EQ(listener->told, 2);
  // The pointer form of dynamic_cast gives null on another type, which fails this expectation
  // instead of throwing.
  EXPECT_NE(dynamic_cast<StubAdvertisingSdk*>(&advertisingSdk()), nullptr) << "the stub is the SDK in use";
}

}  // namespace
}  // namespace vl::test
