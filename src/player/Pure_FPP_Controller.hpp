#pragma once
// The player's movement: every frame it reads the merged input, toggles
// crouching, accepts jumps and keeps its timers; every physics step it turns
// the speeds into a displacement, applies gravity and moves the capsule.
// Contacts with "SpeedBoost", "JumpPad" and "ground" surfaces switch the
// boosts. The footstep, jump and landing sounds, the model's animation
// parameters and the push given to loose crates run inside it too
// (Pure_FPP_ControllerSounds.cpp).

#include <array>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"

namespace vl {

class AudioSource;
class Animator;
class Camera;
class CharacterController;
class PauseController;
class VariableJoystick;

class Pure_FPP_Controller : public Component {
 public:
  /// Speed given to a loose body the player walks into, per unit of walking direction; default 2, units per second.
  float pushPower = 2;
  /// The first-person camera; its local height drops to 0.49 of its start while crouched; set in the scene.
  Ref<Camera> CharacterCamera;
  /// The one source of every movement sound; none: the player is silent; set in the scene.
  Ref<AudioSource> SoundSource;
  /// Taken off the vertical speed once per physics step (not scaled by the step); default 1, units per second;
  /// slow-motion zones lower it.
  float Gravity = 1;
  /// Walking speed; default 6, units per second; boosts change it.
  float MoveSpeed = 6;
  /// Number of walking footstep clips drawn from; default 0 (silent).
  int MaxWalkSounds = 0;
  /// Walking footstep clips 1…5; set in the scene.
  Asset<AudioClip> WalkSound1, WalkSound2, WalkSound3, WalkSound4, WalkSound5;
  /// Name of the forward/back axis (and button); default "Vertical".
  std::string ForwardInput = "Vertical";
  /// Name of the sideways axis (and button); default "Horizontal".
  std::string SidewaysInput = "Horizontal";
  /// Name of the crouch toggle button; default "Crouch".
  std::string CrouchInput = "Crouch";
  /// Speed while crouched; default 3, units per second; boosts change it.
  float CrouchSpeed = 3;
  /// Number of crouched footstep clips drawn from; default 0 (silent).
  int MaxCrouchSounds = 0;
  /// Crouched footstep clips 1…5; set in the scene.
  Asset<AudioClip> CrouchSound1, CrouchSound2, CrouchSound3, CrouchSound4, CrouchSound5;
  /// Name of a run button; default "Sprint"; nothing reads it (running is never switched on).
  std::string RunInput = "Sprint";
  /// Speed while running; default 9, units per second; unused while running stays off.
  float RunSpeed = 9;
  /// Number of running footstep clips drawn from; default 0.
  int MaxRunSounds = 0;
  /// Running footstep clips 1…5; set in the scene.
  Asset<AudioClip> RunSound1, RunSound2, RunSound3, RunSound4, RunSound5;
  /// Head room below ControllerStartingHeight × heightMeter (from the capsule's position) forces a crouch; default 2, a
  /// factor.
  float heightMeter = 2;
  /// Upward speed a jump gives; default 10, units per second; jump pads change it.
  float JumpSpeed = 10;
  /// Name of the jump button; default "Jump"; empty: no jumping.
  std::string JumpInput = "Jump";
  /// Cooldown between two accepted jumps; default 0.1, seconds.
  float JumpReuse = 0.1f;
  /// Number of jump clips drawn from; default 0 (silent).
  int MaxJumpSounds = 0;
  /// Jump clips 1…5; set in the scene.
  Asset<AudioClip> JumpSound1, JumpSound2, JumpSound3, JumpSound4, JumpSound5;
  /// Played on landing after more than LandSoundFallTime in the air; none: no landing sound.
  Asset<AudioClip> JumpLandSound;
  /// Airborne time beyond which a landing plays JumpLandSound, and up to which footsteps go on; default 0.3, seconds.
  float LandSoundFallTime = 0.3f;
  /// Jumps per stay in the air, the first included; default 2.
  int MultiJump = 2;
  /// Object sent the message "MultiJump" at each air jump; none: no message.
  Ref<Object> MultiJumpMessageReciever;
  /// Number of air-jump clips drawn from; default 0 (silent).
  int MaxMultiJumpSounds = 0;
  /// Air-jump clips 1…5, played over whatever sounds; set in the scene.
  Asset<AudioClip> MultiJumpSound1, MultiJumpSound2, MultiJumpSound3, MultiJumpSound4, MultiJumpSound5;
  /// Airborne time from which on no jump is accepted; default 0.3, seconds.
  float fallJumpTime = 0.3f;
  /// The player model's animation state machine, found on creation on this object or a child.
  Ref<Animator> anim;
  /// Animation input: moving on either axis; default false.
  bool inputRun = false;
  /// Animation input and the in-a-jump flag (a crouched jump keeps its motion); default false.
  bool inputJump = false;
  /// Animation input: the capsule is at its crouched height; default false.
  bool animCrouch = false;
  /// False leaves the capsule where it is while everything else runs (death); default true.
  bool isPlayerCanMove = true;
  /// Added to the start walking speed on a "SpeedBoost" surface; default 10, units per second.
  float moveSpeedBoost = 10;
  /// Added to the start crouch speed on a "SpeedBoost" surface; default 10, units per second.
  float crouchSpeedBoost = 10;
  /// Added to the start jump speed on a "JumpPad" surface; default 10, units per second.
  float jumpSpeedBoost = 10;
  /// Source of the pause flag; set in the scene (none: never paused).
  Ref<PauseController> pauseController;
  /// The on-screen movement joystick, added to the named axes; set in the scene (none: keys only).
  Ref<VariableJoystick> variableJoystick;

  /// Crouch toggle off, speeds back to their start values.
  void setDefaultMoveParameters();
  /// The merged and shaped forward input of this frame, −1…1.
  float GetInputVertValue() const { return InputVert; }
  /// Writes the animation parameters (end of every physics pass).
  void SetAnimations();

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCapsuleHit(const CapsuleHitInfo& hit) override;

  static void reflect(TypeBuilder<Pure_FPP_Controller>& t);

  // Working state, public because death and respawn write some of it and
  // the look reads InputVert; the registry shows all of it read-only.

  /// The capsule moved, found at start.
  Ref<CharacterController> Controller;
  /// The speeds as they were when the scene started, units per second.
  float startMoveSpeed = 0, startCrouchSpeed = 0, startJumpSpeed = 0;
  /// Crouch toggle state.
  bool isCrouchRepeat = false;
  /// Running state; nothing sets it.
  bool isRunRepeat = false;
  /// Merged, shaped input, −1…1: forward and sideways.
  float InputVert = 0, InputHor = 0;
  /// Jumps left before landing; a jump pad can take it below 0.
  int JumpsAvailable = 0;
  /// True during the jump cooldown.
  bool JumpBlock = false;
  /// True while the ground last stood on is steeper than the capsule's slope limit.
  bool SlopeJumpBlock = false;
  /// Angle between the ground normal and the capsule's up direction, degrees.
  float SlopeAngle = 0;
  /// Vertical speed, units per second, positive up.
  float tempJumpSpeed = 0;
  /// Seconds since the last accepted jump while JumpBlock is set.
  float jt = 0;
  /// Hits of this frame's slope and head-room ray casts.
  std::optional<RaycastHit> SlopeCheck, CrouchHeadCheck;
  /// The camera's local position at start.
  Vec3 CamPos{0};
  /// The capsule's height at start, units.
  float ControllerStartingHeight = 0;
  /// Working value for the camera's local position.
  Vec3 CameraVector{0};
  /// True while the head-room test fails.
  bool CrouchingBlocked = false;
  /// Last random draws of the sound families.
  int RollMultiJumpSound = 0, RollJumpSound = 0;
  /// The capsule's grounded flag at the end of the previous frame.
  bool tempGrounded = false;
  /// Last random draws of the footstep families.
  int RollWalkSound = 0, RollRunSound = 0, RollCrouchSound = 0;
  /// Seconds off the ground; 0 while grounded.
  float ft = 0;
  /// This step's displacement in the capsule's own axes: sideways, forward, vertical.
  float TheX = 0, TheZ = 0, TheY = 0;
  /// This step's displacement in world axes.
  Vec3 TheVector{0};
  /// Both axes clearly deflected: the diagonal correction applies.
  bool HalfSpeed = false;
  /// A jump pad asked for a jump at the next physics step.
  bool autoJump = false;

 private:
  // Movement steps (Pure_FPP_Controller.cpp).
  void readInput();
  void tryJump();
  void testSlope(bool grounded);
  void testHeadRoom();
  void applyPosture(bool grounded);
  /// Ray from the capsule object's position that never reports the player's own capsule.
  std::optional<RaycastHit> castFromBody(Vec3 direction, float maxDistance);
  /// The head-hit test of the physics pass, then gravity and TheY.
  void riseOrFall(float step);

  // Sound, animation and push steps (Pure_FPP_ControllerSounds.cpp).
  /// The movement sound source while the player can move; null otherwise.
  AudioSource* movementSource() const;
  void cutJumpSound();
  void playLandingSound(bool grounded);
  void playJumpSound();
  void airJump();
  void playFootsteps(bool grounded);
  void pushBody(const CapsuleHitInfo& hit);
  using ClipSlots = std::array<const Asset<AudioClip>*, 5>;
  /// Draws a clip of a family, keeping the draw in roll; null when nothing is to play.
  const Asset<AudioClip>* drawClip(int count, const ClipSlots& slots, int& roll);
  void startFootstep(int count, const ClipSlots& slots, int& roll);

  InputName forwardName_, sidewaysName_, crouchName_, jumpName_;
  // The model's animation parameters, set every physics step by Name.
  const Name inputRunParam_{"inputRun"}, inputJumpParam_{"inputJump"}, animCrouchParam_{"animCrouch"},
      isFallingParam_{"isFalling"};
  bool noCapsule_ = false;
  /// A "JumpPad" surface was hit during the current capsule move.
  bool padTouchedThisMove_ = false;
};

}  // namespace vl
