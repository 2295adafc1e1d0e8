/*
 * Moves the player's capsule from merged input, split between frames and physics steps. update()
 * leaves input, crouch state and vertical speed in members, and fixedUpdate() turns them into one
 * displacement per step. Contacts reported to onCapsuleHit() rewrite the speeds that later steps
 * and jumps use, and a jump pad leaves a request that the next step carries out. Both passes
 * depend on start() having found the capsule and stored the start speeds and heights from which
 * boosts and crouching are worked out.
 */
#include "player/Pure_FPP_Controller.hpp"

#include <cmath>
#include <limits>

#include "levelflow/PauseController.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/VariableJoystick.hpp"

namespace vl {

namespace {

constexpr float kCrouchFactor = 0.49f;
// One over the square root of two: full input on both axes has length 1.414, and this brings it
// back to 1.
constexpr float kDiagonalFactor = 0.7071067f;
constexpr float kEndless = std::numeric_limits<float>::infinity();

// A stick pushed most of the way counts as pushed all the way.
float shapeInput(float v) {
  // Also bounds the sum of axis and joystick: 1 + 1 = 2 becomes 1. Exactly 0.7 stays 0.7, while
  // 0.71 jumps to 1.
  if (v > 0.7f) return 1.f;
  if (v < -0.7f) return -1.f;
  return v;
}

}  // namespace

void Pure_FPP_Controller::awake() { anim = object().getComponentInChildren<Animator>(); }

void Pure_FPP_Controller::start() {
  auto* capsule = getComponent<CharacterController>();
  if (!capsule) {
    log().error("I am terribly sorry, but it seems that object named " + object().name() +
                " does not have a Character Controller Component attached. It is required for the Zarvo FPS "
                "Controller to work!");
    // Makes the component inert: update(), fixedUpdate() and onCapsuleHit() all return early on
    // this flag.
    noCapsule_ = true;
    return;
  }
  Controller = capsule;
  // Baselines for applyPosture(), which scales from these and not from the current values, so the
  // crouch factor does not compound from frame to frame.
  if (CharacterCamera) CamPos = CharacterCamera->object().localPosition();
  ControllerStartingHeight = capsule->height;
  // Boosts are added to these copies, never to the current speeds, so touching a strip in many
  // steps gives 6 + 10 = 16 each time and does not pile up.
  startMoveSpeed = MoveSpeed;
  startCrouchSpeed = CrouchSpeed;
  startJumpSpeed = JumpSpeed;

  Input& in = engine().input();
  forwardName_ = in.name(ForwardInput);
  sidewaysName_ = in.name(SidewaysInput);
  crouchName_ = in.name(CrouchInput);
  // With an empty name jumpName_ stays unset; tryJump() tests JumpInput before it uses it.
  if (!JumpInput.empty()) jumpName_ = in.name(JumpInput);
}

// Call it only after start(): before that the stored speeds are still 0 and the player could not
// walk. Vertical speed, jump count and a pending pad jump are left alone.
void Pure_FPP_Controller::setDefaultMoveParameters() {
  isCrouchRepeat = false;
  MoveSpeed = startMoveSpeed;
  CrouchSpeed = startCrouchSpeed;
  JumpSpeed = startJumpSpeed;
}

void Pure_FPP_Controller::update() {
  if (noCapsule_ || !Controller) return;
  // Returning here freezes the jump cooldown, the airborne time and the last input values until
  // the pause ends.
  if (pauseController && pauseController->isPaused) return;

  Input& in = engine().input();
  // The grounded flag only changes when the capsule moves in the physics pass.
  const bool grounded = Controller->isGrounded();
  const float dt = time().deltaTime();

  // CrouchingBlocked comes from the previous frame's head-room test. A press under a low ceiling
  // is dropped, so the toggle keeps its state.
  if (!CrouchingBlocked && in.buttonDown(crouchName_)) isCrouchRepeat = !isCrouchRepeat;
  if (grounded) inputJump = false;
  // The jump sound is cut on landing only: the frame after a jump still
  // begins grounded (the capsule leaves the ground at the next physics step),
  // and the sound must play out then.
  if (grounded && !tempGrounded) cutJumpSound();
  playLandingSound(grounded);
  // JumpBlock matters here: after a jump is accepted the capsule still counts as grounded until it
  // moves, and without the test the next frame would zero the new jump speed and refill the jumps.
  // Otherwise the reset clears the fall speed that gravity builds up while standing.
  if (grounded && !JumpBlock) {
    tempJumpSpeed = 0;
    JumpsAvailable = MultiJump;
  }
  readInput();
  tryJump();
  // The accepting frame already counts. With 0.03 s frames and a cooldown of 0.1 s, jt goes 0.03,
  // 0.06, 0.09, 0.12, so the block ends in the fourth frame and the fifth can jump again.
  if (JumpBlock) {
    jt += dt;
    if (jt > JumpReuse) {
      JumpBlock = false;
      jt = 0;
    }
  }
  // Runs after tryJump(), so a slope found now blocks jumps from the next frame on. The head-room
  // test must come before applyPosture(), which uses its result at once.
  testSlope(grounded);
  testHeadRoom();
  applyPosture(grounded);
  playFootsteps(grounded);

  // Stored last, because the landing checks above compare this frame's flag with the previous one.
  tempGrounded = grounded;
  ft = grounded ? 0.f : ft + dt;
}

void Pure_FPP_Controller::readInput() {
  Input& in = engine().input();
  float vert = in.axis(forwardName_);
  float hor = in.axis(sidewaysName_);
  if (VariableJoystick* stick = variableJoystick.get()) {
    vert += stick->vertical();
    hor += stick->horizontal();
  }
  InputVert = shapeInput(vert);
  InputHor = shapeInput(hor);
  // Small drift on one axis does not slow the other: 1 and 0.05 stay uncorrected, 1 and 0.2 are
  // corrected.
  HalfSpeed = std::fabs(InputVert) > 0.1f && std::fabs(InputHor) > 0.1f;
}

void Pure_FPP_Controller::tryJump() {
  // A press made while any of these conditions holds is not remembered. Because ft is still small
  // just after walking off a ledge, a jump is accepted there for a short while.
  if (JumpInput.empty() || SlopeJumpBlock || JumpsAvailable < 1 || JumpBlock || !(ft < fallJumpTime)) return;
  if (!engine().input().buttonDown(jumpName_)) return;
  const int before = JumpsAvailable;
  inputJump = true;
  JumpsAvailable = before - 1;
  JumpBlock = true;
  // Replaces the vertical speed instead of adding to it, so an air jump rises equally well out of
  // a fall. fixedUpdate() does the actual moving.
  tempJumpSpeed = JumpSpeed;
  // With MultiJump at 2, the first jump finds 2 and plays the jump sound, leaving 1; the second
  // finds 1, leaves 0 and goes to airJump(). Walking off a ledge uses up no jump, so the first
  // press there counts as a first jump.
  if (before == MultiJump) playJumpSound();
  if (JumpsAvailable < MultiJump - 1) airJump();
}

std::optional<RaycastHit> Pure_FPP_Controller::castFromBody(Vec3 direction, float maxDistance) {
  PhysicsSystem& physics = scene().system<PhysicsSystem>();
  const Vec3 origin = object().position();
  std::optional<RaycastHit> hit = physics.raycast(origin, direction, maxDistance);
  // The world skips a collider the ray starts inside, but with the capsule's
  // centre offset from its object the ray can start outside (or on) the
  // capsule: look past it from just inside.
  constexpr float kInside = 1e-3f;
  // Distances stay measured from the object's position. If the own capsule is hit at 0.2, the ray
  // restarts at 0.201, and a wall 0.5 further on is reported at 0.701. An endless ray stays
  // endless after the subtraction.
  for (int tries = 0; tries < 2 && hit && hit->collider == Controller.get(); ++tries) {
    const float skipped = hit->distance + kInside;
    if (!(maxDistance > skipped)) return std::nullopt;
    const Vec3 from = origin + direction * skipped;
    hit = physics.raycast(from, direction, maxDistance - skipped);
    if (hit) hit->distance += skipped;
  }
  // Still the own capsule after two retries: reported as no hit.
  if (hit && hit->collider == Controller.get()) return std::nullopt;
  return hit;
}

void Pure_FPP_Controller::testSlope(bool grounded) {
  // In the air, or when the ray finds nothing, the last angle and block stay in force. An angle
  // equal to the limit already blocks.
  if (!grounded) return;
  const Vec3 up = object().up();
  SlopeCheck = castFromBody(-up, kEndless);
  if (!SlopeCheck) return;
  SlopeAngle = angleBetween(SlopeCheck->normal, up);
  SlopeJumpBlock = SlopeAngle >= Controller->slopeLimit;
}

void Pure_FPP_Controller::testHeadRoom() {
  CrouchHeadCheck = castFromBody(object().up(), kEndless);
  // Measured against the start height, not the current one: otherwise crouching would shrink the
  // limit and the player could flip between both postures. With a start height of 2 and
  // heightMeter 2, anything within 4 units above the object's position forces the crouch.
  CrouchingBlocked = CrouchHeadCheck && CrouchHeadCheck->distance <= ControllerStartingHeight * heightMeter;
}

void Pure_FPP_Controller::applyPosture(bool grounded) {
  const bool crouched = isCrouchRepeat || CrouchingBlocked;
  // Crouching takes effect on the ground only; standing up also happens in the air.
  if (crouched && !grounded) return;
  const float factor = crouched ? kCrouchFactor : 1.f;
  if (CharacterCamera) {
    Object& cam = CharacterCamera->object();
    CameraVector = cam.localPosition();
    // Only the height is overwritten; sideways and forward offsets set elsewhere are kept.
    CameraVector.y = CamPos.y * factor;
    cam.setLocalPosition(CameraVector);
  }
  const float height = ControllerStartingHeight * factor;
  if (Controller->height != height) Controller->setHeight(height);
}

void Pure_FPP_Controller::fixedUpdate() {
  if (noCapsule_ || !Controller) return;
  const float step = time().fixedDeltaTime();
  TheVector = Vec3(0);

  if (isCrouchRepeat || CrouchingBlocked) {
    // A crouched jump keeps the horizontal motion it started with.
    if (!inputJump) {
      // Speeds become distances here: speed 3, a step of 0.02 s and full input give 0.06 units.
      TheX = CrouchSpeed * step * InputHor;
      TheZ = CrouchSpeed * step * InputVert;
    }
  } else {
    const float speed = isRunRepeat ? RunSpeed : MoveSpeed;
    TheX = speed * step * InputHor;
    TheZ = speed * step * InputVert;
  }

  riseOrFall(step);

  // The pad was touched during an earlier move. This jump skips the slope, cooldown and jump-count
  // tests, and sets JumpBlock so that update() does not cancel it while the capsule still counts
  // as grounded. The second riseOrFall() replaces the TheY worked out above: a speed of 20 gives
  // (20 − 1) × 0.02 = 0.38 units.
  if (autoJump) {
    inputJump = true;
    JumpBlock = true;
    autoJump = false;
    JumpsAvailable -= 1;
    tempJumpSpeed = JumpSpeed;
    if (anim) anim->setBool(inputJumpParam_, true);
    riseOrFall(step);
  }

  // Applies to the horizontal part only, so diagonal walking does not weaken jumps or gravity.
  const float k = HalfSpeed ? kDiagonalFactor : 1.f;
  TheVector = object().rotation() * Vec3(TheX * k, TheY, TheZ * k);
  // Must be cleared before move(), since contacts during the move set it.
  padTouchedThisMove_ = false;
  if (isPlayerCanMove) Controller->move(TheVector);
  SetAnimations();
}

void Pure_FPP_Controller::riseOrFall(float step) {
  // The reach follows the current height: 1.1 units for a height of 2, less while crouched. A hit
  // drops the upward speed, so the player starts falling in the same step instead of hanging under
  // the ceiling.
  if (castFromBody(object().up(), Controller->height * 0.55f)) {
    log().info("!");
    tempJumpSpeed = 0;
  }
  // Gravity is taken once per step, not per second, and the fall has no limit.
  tempJumpSpeed -= Gravity;
  // With Gravity 1 and steps of 0.02 s, a jump speed of 10 gives 9, 8, … 0 over ten steps, a rise
  // of 45 × 0.02 = 0.9 units.
  TheY = step * tempJumpSpeed;
}

void Pure_FPP_Controller::onCapsuleHit(const CapsuleHitInfo& hit) {
  if (noCapsule_ || !hit.collider) return;
  static const Name ground("ground"), speedBoost("SpeedBoost"), jumpPad("JumpPad");
  const Object& touched = hit.collider->object();
  // A jump pad touched in a move keeps its boost against the ground or a
  // boost strip touched later in the same move (a pad against a wall): else
  // every landing there would undo the pad and the player would hop on the
  // spot for ever with the start jump speed.
  if (padTouchedThisMove_ && (touched.compareTag(ground) || touched.compareTag(speedBoost))) {
    pushBody(hit);
    return;
  }
  // Surfaces with none of the three tags change no speed, so a boost lasts through the air and
  // across them until tagged ground is touched.
  if (touched.compareTag(ground)) {
    MoveSpeed = startMoveSpeed;
    CrouchSpeed = startCrouchSpeed;
    JumpSpeed = startJumpSpeed;
  } else if (touched.compareTag(speedBoost)) {
    MoveSpeed = startMoveSpeed + moveSpeedBoost;
    CrouchSpeed = startCrouchSpeed + crouchSpeedBoost;
    JumpSpeed = startJumpSpeed;
  } else if (touched.compareTag(jumpPad)) {
    padTouchedThisMove_ = true;
    autoJump = true;
    // The raised speed stays until the next ground or boost strip contact, so an air jump made
    // after the pad uses it too.
    JumpSpeed = startJumpSpeed + jumpSpeedBoost;
    MoveSpeed = startMoveSpeed;
  }
  pushBody(hit);
}

void Pure_FPP_Controller::reflect(TypeBuilder<Pure_FPP_Controller>& t) {
  using C = Pure_FPP_Controller;
  // Each range() belongs to the entry just before it, so keep the two together when adding fields.
  t.field("pushPower", &C::pushPower)
      .range(Range::atLeast(0))
      .state("Controller", &C::Controller)
      .field("CharacterCamera", &C::CharacterCamera)
      .field("SoundSource", &C::SoundSource)
      .field("Gravity", &C::Gravity)
      .field("MoveSpeed", &C::MoveSpeed)
      .state("startMoveSpeed", &C::startMoveSpeed)
      .field("MaxWalkSounds", &C::MaxWalkSounds)
      .range(Range::atLeast(0))
      .field("WalkSound1", &C::WalkSound1)
      .field("WalkSound2", &C::WalkSound2)
      .field("WalkSound3", &C::WalkSound3)
      .field("WalkSound4", &C::WalkSound4)
      .field("WalkSound5", &C::WalkSound5)
      .field("ForwardInput", &C::ForwardInput)
      .field("SidewaysInput", &C::SidewaysInput)
      .field("CrouchInput", &C::CrouchInput)
      .state("isCrouchRepeat", &C::isCrouchRepeat)
      .field("CrouchSpeed", &C::CrouchSpeed)
      .state("startCrouchSpeed", &C::startCrouchSpeed)
      .field("MaxCrouchSounds", &C::MaxCrouchSounds)
      .range(Range::atLeast(0))
      .field("CrouchSound1", &C::CrouchSound1)
      .field("CrouchSound2", &C::CrouchSound2)
      .field("CrouchSound3", &C::CrouchSound3)
      .field("CrouchSound4", &C::CrouchSound4)
      .field("CrouchSound5", &C::CrouchSound5)
      .field("RunInput", &C::RunInput)
      .state("isRunRepeat", &C::isRunRepeat)
      .field("RunSpeed", &C::RunSpeed)
      .field("MaxRunSounds", &C::MaxRunSounds)
      .range(Range::atLeast(0))
      .field("RunSound1", &C::RunSound1)
      .field("RunSound2", &C::RunSound2)
      .field("RunSound3", &C::RunSound3)
      .field("RunSound4", &C::RunSound4)
      .field("RunSound5", &C::RunSound5)
      .field("heightMeter", &C::heightMeter)
      .field("JumpSpeed", &C::JumpSpeed)
      .state("startJumpSpeed", &C::startJumpSpeed)
      .field("JumpInput", &C::JumpInput)
      .field("JumpReuse", &C::JumpReuse)
      .range(Range::atLeast(0))
      .field("MaxJumpSounds", &C::MaxJumpSounds)
      .range(Range::atLeast(0))
      .field("JumpSound1", &C::JumpSound1)
      .field("JumpSound2", &C::JumpSound2)
      .field("JumpSound3", &C::JumpSound3)
      .field("JumpSound4", &C::JumpSound4)
      .field("JumpSound5", &C::JumpSound5)
      .field("JumpLandSound", &C::JumpLandSound)
      .field("LandSoundFallTime", &C::LandSoundFallTime)
      .range(Range::atLeast(0))
      .field("MultiJump", &C::MultiJump)
      .range(Range::atLeast(0))
      .field("MultiJumpMessageReciever", &C::MultiJumpMessageReciever)
      .field("MaxMultiJumpSounds", &C::MaxMultiJumpSounds)
      .range(Range::atLeast(0))
      .field("MultiJumpSound1", &C::MultiJumpSound1)
      .field("MultiJumpSound2", &C::MultiJumpSound2)
      .field("MultiJumpSound3", &C::MultiJumpSound3)
      .field("MultiJumpSound4", &C::MultiJumpSound4)
      .field("MultiJumpSound5", &C::MultiJumpSound5)
      .state("InputVert", &C::InputVert)
      .state("InputHor", &C::InputHor)
      .state("JumpsAvailable", &C::JumpsAvailable)
      .state("JumpBlock", &C::JumpBlock)
      .state("SlopeJumpBlock", &C::SlopeJumpBlock)
      .state("SlopeAngle", &C::SlopeAngle)
      .state("tempJumpSpeed", &C::tempJumpSpeed)
      .state("jt", &C::jt)
      .state("CamPos", &C::CamPos)
      .state("ControllerStartingHeight", &C::ControllerStartingHeight)
      .state("CameraVector", &C::CameraVector)
      .state("CrouchingBlocked", &C::CrouchingBlocked)
      .state("RollMultiJumpSound", &C::RollMultiJumpSound)
      .state("RollJumpSound", &C::RollJumpSound)
      .state("tempGrounded", &C::tempGrounded)
      .state("RollWalkSound", &C::RollWalkSound)
      .state("RollRunSound", &C::RollRunSound)
      .state("RollCrouchSound", &C::RollCrouchSound)
      .state("ft", &C::ft)
      .field("fallJumpTime", &C::fallJumpTime)
      .range(Range::atLeast(0))
      .state("TheX", &C::TheX)
      .state("TheZ", &C::TheZ)
      .state("TheY", &C::TheY)
      .state("TheVector", &C::TheVector)
      .state("HalfSpeed", &C::HalfSpeed)
      .field("anim", &C::anim)
      .field("inputRun", &C::inputRun)
      .field("inputJump", &C::inputJump)
      .field("animCrouch", &C::animCrouch)
      .field("isPlayerCanMove", &C::isPlayerCanMove)
      .field("moveSpeedBoost", &C::moveSpeedBoost)
      .field("crouchSpeedBoost", &C::crouchSpeedBoost)
      .field("jumpSpeedBoost", &C::jumpSpeedBoost)
      .state("autoJump", &C::autoJump)
      .field("pauseController", &C::pauseController)
      .field("variableJoystick", &C::variableJoystick)
      .property("GetInputVertValue", &C::GetInputVertValue)
      .op("setDefaultMoveParameters", &C::setDefaultMoveParameters)
      .op("SetAnimations", &C::SetAnimations);
}

}  // namespace vl
