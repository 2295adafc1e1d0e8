// The parts of the movement controller that do not move the player: its
// sounds, the "MultiJump" message, the model's animation parameters and the
// push given to loose bodies.

#include "platform/animation/Animator.hpp"
#include "platform/app_services/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl {

const Asset<AudioClip>* Pure_FPP_Controller::drawClip(int count, const ClipSlots& slots, int& roll) {
  if (count < 1) return nullptr;
  roll = engine().random().range(0, count);
  // A family may count more clips than it has slots: such a draw plays nothing.
  if (roll < 0 || roll >= int(slots.size())) return nullptr;
  const Asset<AudioClip>* clip = slots[std::size_t(roll)];
  return *clip ? clip : nullptr;
}

void Pure_FPP_Controller::cutJumpSound() {
  AudioSource* source = SoundSource.get();
  if (!source || !source->clip) return;
  for (const Asset<AudioClip>* jump : {&JumpSound1, &JumpSound2, &JumpSound3, &JumpSound4, &JumpSound5}) {
    if (source->clip == *jump) {
      source->stop();
      source->setClip({});
      return;
    }
  }
}

AudioSource* Pure_FPP_Controller::movementSource() const {
  // A player who cannot move (dead) makes no movement sound, keys held or not.
  return isPlayerCanMove ? SoundSource.get() : nullptr;
}

void Pure_FPP_Controller::playLandingSound(bool grounded) {
  AudioSource* source = movementSource();
  if (tempGrounded || !grounded || !JumpLandSound || !(ft > LandSoundFallTime) || !source) return;
  source->stop();
  source->setClip(JumpLandSound);
  source->play();
}

void Pure_FPP_Controller::playJumpSound() {
  AudioSource* source = movementSource();
  if (!source) return;
  const ClipSlots slots{&JumpSound1, &JumpSound2, &JumpSound3, &JumpSound4, &JumpSound5};
  if (const Asset<AudioClip>* clip = drawClip(MaxJumpSounds, slots, RollJumpSound)) {
    source->stop();
    source->setClip(*clip);
    source->play();
  }
}

void Pure_FPP_Controller::airJump() {
  if (Object* receiver = MultiJumpMessageReciever.get()) receiver->sendMessage("MultiJump");
  AudioSource* source = movementSource();
  if (!source) return;
  const ClipSlots slots{&MultiJumpSound1, &MultiJumpSound2, &MultiJumpSound3, &MultiJumpSound4, &MultiJumpSound5};
  if (const Asset<AudioClip>* clip = drawClip(MaxMultiJumpSounds, slots, RollMultiJumpSound))
    source->playOneShot(*clip);
}

void Pure_FPP_Controller::startFootstep(int count, const ClipSlots& slots, int& roll) {
  if (const Asset<AudioClip>* clip = drawClip(count, slots, roll)) {
    SoundSource->setClip(*clip);
    SoundSource->play();
  }
}

void Pure_FPP_Controller::playFootsteps(bool grounded) {
  AudioSource* source = movementSource();
  if (!source || source->isPlaying()) return;
  Input& in = engine().input();
  const bool moving = InputHor != 0 || InputVert != 0;
  // Crouched and running steps follow the held keys, which the joystick does not press.
  const bool keysHeld = in.buttonHeld(forwardName_) || in.buttonHeld(sidewaysName_);
  // The three tests exclude each other, so at most one step starts.
  if ((grounded || ft <= LandSoundFallTime) && moving && !isRunRepeat && !isCrouchRepeat)
    startFootstep(MaxWalkSounds, {&WalkSound1, &WalkSound2, &WalkSound3, &WalkSound4, &WalkSound5}, RollWalkSound);
  else if (grounded && keysHeld && isRunRepeat && !isCrouchRepeat)
    startFootstep(MaxRunSounds, {&RunSound1, &RunSound2, &RunSound3, &RunSound4, &RunSound5}, RollRunSound);
  else if (grounded && keysHeld && isCrouchRepeat)
    startFootstep(MaxCrouchSounds, {&CrouchSound1, &CrouchSound2, &CrouchSound3, &CrouchSound4, &CrouchSound5},
                  RollCrouchSound);
}

void Pure_FPP_Controller::SetAnimations() {
  inputRun = InputHor != 0 || InputVert != 0;
  if (tempJumpSpeed > 0) inputJump = true;
  if (CharacterController* capsule = Controller.get()) animCrouch = capsule->height != ControllerStartingHeight;
  if (Animator* a = anim.get()) {
    a->setBool(inputRunParam_, inputRun);
    a->setBool(inputJumpParam_, inputJump);
    a->setBool(animCrouchParam_, animCrouch);
    a->setBool(isFallingParam_, ft > fallJumpTime);
  }
}

void Pure_FPP_Controller::pushBody(const CapsuleHitInfo& hit) {
  auto* collider = componentCast<Collider>(hit.collider);
  Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
  // A body landed on from above is not pushed.
  if (!body || body->isKinematic || hit.moveDirection.y < -0.3f) return;
  const Vec3 dir = hit.moveDirection;
  body->setVelocity(Vec3(dir.x * pushPower, 0.f, dir.z * pushPower));
}

}  // namespace vl
