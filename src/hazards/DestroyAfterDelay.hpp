#pragma once
// A copy that cleans up after itself: `delay` seconds of scaled game time
// after it starts, its object is destroyed (its children with it). The junk
// the spawners rain carries it, so a level that drops a piece every second
// keeps only the few pieces still in the air, however long it is played.

#include "platform/core/Registry.hpp"

namespace vl {

class DestroyAfterDelay : public Component {
 public:
  /// Seconds of scaled game time from the start to the end; scene, default 2.
  float delay = 2;

  void start() override;
  /// Destroys this component's object.
  void destroyNow();

  static void reflect(TypeBuilder<DestroyAfterDelay>& t);
};

}  // namespace vl
