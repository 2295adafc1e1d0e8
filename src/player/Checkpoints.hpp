#pragma once
// Where the player starts and where a death puts the player back. A spawn
// point is an object whose own world position is the place and whose parent's
// world rotation is the facing: the object tagged "StartPosition" for the
// level start, each checkpoint volume's object for its checkpoint. The start
// faces as its parent with all three angles; a checkpoint drops the z angle.
// The pitch is level after every placement. A spawn point at the scene root
// (no parent) faces along the world's axes.

#include "platform/core/Registry.hpp"

namespace vl {

class Pure_FPP_Camera;

class Checkpoints : public Component {
 public:
  /// Makes newCheckpoint the current spawn point (a null object is ignored).
  void ChangeCheckpoint(Object* newCheckpoint);
  /// Puts the player at the current spawn point, where it is now, and sets the look angles.
  void GetCurrentCheckpoint();

  void awake() override;
  void start() override;

  static void reflect(TypeBuilder<Checkpoints>& t);

 private:
  void placePlayerAt(const Object& spawn);

  Ref<Object> StartPosition;
  Ref<Pure_FPP_Camera> fppCamera;
  Ref<Object> CurrentCheckpointPosition;
  // Euler angles, degrees, for the look's yaw object and its pitch object.
  Vec3 CurrentCheckpointRotationX{0};
  Vec3 CurrentCheckpointRotationY{0};
};

}  // namespace vl
