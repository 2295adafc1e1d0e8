#pragma once
// Smooth drawing of what moves on fixed steps. The player's capsule and the
// physics bodies change place only at the 50 Hz physics steps; drawn where
// the last step left them, they judder at 60–144 frames a second. The scene
// keeps, for each object that moves on steps, its world pose before and
// after the latest step, and drawing asks for the pose between the two, by
// how far the game clock has run into the next step. The game's logic keeps
// reading the stepped pose: only drawing (meshes and the camera under a
// tracked object too) sees the blend.
//
// A pose changed outside the steps (a respawn, the look turning the player
// each frame) is drawn as it is, for position and rotation separately, so
// nothing is dragged across a teleport and the look stays per frame.

#include <cstdint>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/core/math.hpp"

namespace vl {

class Object;
class Scene;

/// A world placement as drawn.
struct DrawnPose {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
};

/// The step-to-step blending of one scene's stepped objects.
class StepInterpolation {
 public:
  /// Off: everything is drawn where it is (for comparison); default on.
  bool enabled = true;

  /// An object whose pose changes on fixed steps; counted, so two
  /// components of one object may both track it.
  void track(Object& object);
  void untrack(Object& object);
  std::size_t trackedCount() const { return live_; }

  /// Around each fixed step (the scene calls them).
  void beginStep();
  void endStep();

  /// The world matrix to draw the object with: its own, blended by the
  /// nearest tracked object at or above it; alpha is the step fraction
  /// (0 = the pose before the latest step, 1 = after it).
  Mat4 drawnMatrix(const Object& object, float alpha) const;
  /// The world position and rotation to draw the object (a camera) with.
  DrawnPose drawnPose(const Object& object, float alpha) const;

 private:
  struct Entry {
    Ref<Object> object;
    int count = 0;
    Vec3 prevPosition{0.f}, position{0.f};
    Quat prevRotation{1.f, 0.f, 0.f, 0.f}, rotation{1.f, 0.f, 0.f, 0.f};
    bool stepped = false;
  };
  /// The left-hand correction that moves the entry's object from where it
  /// is to where it is drawn; identity when nothing is blended.
  bool correction(const Object& object, float alpha, Mat4& out) const;
  const Entry* blending(const Object& object) const;

  std::vector<Entry> entries_;
  std::size_t live_ = 0;
};

}  // namespace vl
