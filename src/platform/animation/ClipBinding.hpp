#pragma once
// A clip bound to the objects under one animated object: each track's target
// object and component are looked up once, when a state starts playing, and
// every frame only writes the sampled values.

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Object.hpp"

namespace vl {

struct FieldInfo;

/// The targets of one clip's tracks under one animated object.
class ClipBinding {
 public:
  /// Called once per track whose target is missing, with the track's index and why.
  using MissingTarget = std::function<void(std::size_t track, const std::string& why)>;

  /// Looks up every track's target below root. Tracks without a target are
  /// skipped when applying; `missing` hears about each of them.
  void bind(const AnimationClip& clip, Object& root, const MissingTarget& missing);
  /// Drops the targets.
  void clear() { tracks_.clear(); }
  /// Writes the clip's values at clip time t (seconds, 0…length) to the targets still alive.
  void apply(float t) const;

 private:
  struct Bound {
    const AnimationTrack* track = nullptr;
    Ref<Object> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    // Euler channels without a curve keep the angles the object had when bound:
    // reading angles back from the rotation every frame could flip them.
    Vec3 eulerBase{0};
  };
  std::vector<Bound> tracks_;
};

}  // namespace vl
