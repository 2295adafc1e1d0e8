#include "player/Checkpoints.hpp"

#include "platform/physics3d/PhysicsSystem.hpp"
#include "player/Pure_FPP_Camera.hpp"

namespace vl {

namespace {

// The facing of a spawn point: its parent's world rotation as Euler angles.
Vec3 facingOf(const Object& spawn) {
  const Object* parent = spawn.parent();
  return parent ? parent->eulerAngles() : Vec3(0);
}

}  // namespace

void Checkpoints::awake() {
  StartPosition = scene().findWithTag("StartPosition");
  if (Object* camera = scene().findWithTag("fppCamera")) fppCamera = camera->getComponent<Pure_FPP_Camera>();
}

void Checkpoints::start() {
  const Object& start = *StartPosition;
  placePlayerAt(start);
  const Vec3 facing = facingOf(start);
  fppCamera->TheHorizontalVector = facing;
  fppCamera->TheVerticalVector = Vec3(0);
  CurrentCheckpointPosition = StartPosition;
  CurrentCheckpointRotationX = facing;
  CurrentCheckpointRotationY = Vec3(0);
}

void Checkpoints::ChangeCheckpoint(Object* newCheckpoint) {
  if (!newCheckpoint) return;
  CurrentCheckpointPosition = newCheckpoint;
  const Vec3 facing = facingOf(*newCheckpoint);
  CurrentCheckpointRotationX = Vec3(facing.x, facing.y, 0);
  CurrentCheckpointRotationY = Vec3(0);
}

void Checkpoints::GetCurrentCheckpoint() {
  // Without a start (told when the scene started) the player comes back where it fell.
  if (!CurrentCheckpointPosition || !fppCamera) return;
  placePlayerAt(*CurrentCheckpointPosition);
  fppCamera->TheHorizontalVector = CurrentCheckpointRotationX;
  fppCamera->TheVerticalVector = CurrentCheckpointRotationY;
}

void Checkpoints::placePlayerAt(const Object& spawn) {
  object().setPosition(spawn.position());
  // Colliders and bodies take the new placement now; the character capsule
  // follows its object at its next move.
  if (PhysicsSystem* physics = scene().findSystem<PhysicsSystem>()) physics->syncTransforms();
}

void Checkpoints::reflect(TypeBuilder<Checkpoints>& t) {
  // The player starts at the object tagged "StartPosition" and the camera
  // tagged "fppCamera" takes the facing.
  t.needsTagged("StartPosition")
      .needsTagged("fppCamera")
      .state("StartPosition", &Checkpoints::StartPosition)
      .state("fppCamera", &Checkpoints::fppCamera)
      .state("CurrentCheckpointPosition", &Checkpoints::CurrentCheckpointPosition)
      .state("CurrentCheckpointRotationX", &Checkpoints::CurrentCheckpointRotationX)
      .state("CurrentCheckpointRotationY", &Checkpoints::CurrentCheckpointRotationY)
      .op("ChangeCheckpoint", &Checkpoints::ChangeCheckpoint)
      .op("GetCurrentCheckpoint", &Checkpoints::GetCurrentCheckpoint);
}

}  // namespace vl
