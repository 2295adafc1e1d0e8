#pragma once
// Starts the advertising SDK: when it starts (the first time its object is
// shown in the scene) it asks the SDK to initialise with the consent stored
// under "isNonPesonalAds", passing a listener that does nothing. Nothing in
// the game waits for the initialisation or looks at its result. The first
// scene shows its object only when the intro opens, so on a first start the
// SDK waits until the consent panel has been left.

#include "platform/core/Registry.hpp"

namespace vl {

class AdvertStartup : public Component {
 public:
  void start() override;

  static void reflect(TypeBuilder<AdvertStartup>& t);
};

}  // namespace vl
