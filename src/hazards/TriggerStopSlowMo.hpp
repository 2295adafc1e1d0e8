#pragma once
// A stop volume for a slow-motion zone: the player walking in ends that zone's
// slow motion for the rest of the stay (until the player leaves the zone's
// volume and enters it again).

#include "platform/core/Registry.hpp"

namespace vl {

class SlowMotionTime;

class TriggerStopSlowMo : public Component {
 public:
  /// The zone whose slow motion this volume ends; scene, required.
  Ref<SlowMotionTime> slowMo;

  void awake() override;
  void onTriggerEnter(Component& other) override;

  static void reflect(TypeBuilder<TriggerStopSlowMo>& t);

 private:
  bool sound_ = false;
};

}  // namespace vl
