#pragma once
// A world for comparing our frame cost with other engines on identical work:
// a floor, spinning boxes, falling crates, a capsule running round a circle
// through a ring of trigger volumes. A scene holds one PeerWorld; its fields
// say how much of each there is.

#include "platform/core/Registry.hpp"

namespace vl {

class PeerWorld : public Component {
 public:
  /// Boxes without colliders, each turning about y every frame.
  int spinners = 1000;
  /// Dynamic unit boxes dropped onto the floor.
  int boxes = 500;
  /// Trigger volumes on the capsule's circle.
  int volumes = 100;
  /// Whether resting boxes may fall asleep.
  bool sleeping = true;
  /// Above 0: each box starts up to this many metres off its place (up, and
  /// either way along x and z) and turned at random, so they land in a
  /// tumbled pile rather than in neat columns.
  float jitter = 0;
  /// The world's gravity, metres per second squared.
  float boxGravity = 20;
  /// Seed of the boxes' offsets and turns.
  int seed = 1;

  void awake() override;
  static void reflect(TypeBuilder<PeerWorld>& t);
};

/// Registers the peer world's component types.
void registerPeerWorldComponents();

}  // namespace vl
