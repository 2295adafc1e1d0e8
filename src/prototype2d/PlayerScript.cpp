#include "prototype2d/PlayerScript.hpp"

#include <algorithm>

#include "hazards/SpawnMega.hpp"
#include "platform/engine/Engine.hpp"
#include "prototype2d/Prototype2DText.hpp"

namespace vl {

float PlayerScript::Health = 100.f;

namespace {
// A stick counts as a held direction past half its travel.
constexpr float kStickHeld = 0.5f;
}  // namespace

void PlayerScript::start() {
  Health = 100.f;
  rigid_ = object().getComponent<Rigidbody2D>();
  Input& in = engine().input();
  left_ = in.name("Left");
  right_ = in.name("Right");
  jump_ = in.name("Jump");
}

bool PlayerScript::held(Key key, PadButton pad, InputName screen, float stickSign) const {
  const Input& in = engine().input();
  return in.keyHeld(key) || in.gamepadButtonHeld(pad) || in.buttonHeld(screen) ||
         in.gamepadAxis(PadAxis::LeftX) * stickSign > kStickHeld;
}

void PlayerScript::update() {
  if (rigid_) {
    if (held(Key::LeftArrow, PadButton::DpadLeft, left_, -1.f)) rigid_->addForce({-kPush, 0.f});
    if (held(Key::RightArrow, PadButton::DpadRight, right_, 1.f)) rigid_->addForce({kPush, 0.f});
    const Input& in = engine().input();
    if ((in.keyDown(Key::Space) || in.buttonDown(jump_)) && canJump_) {
      rigid_->setVelocity({rigid_->velocity().x, kJumpSpeed});
      canJump_ = false;
      jumped_ = true;
    }
    Vec2 v = rigid_->velocity();
    if (v.x > kMaxSpeed || v.x < -kMaxSpeed) rigid_->setVelocity({std::clamp(v.x, -kMaxSpeed, kMaxSpeed), v.y});
  }
  if (healthText) healthText->text = "Health " + generalNumber(Health);
  if (Health <= 0.f && !reloaded_) {
    SpawnMega::isDead = true;
    if (gameOver) gameOver->setActive(true);
    invoke("reloadGame", kReloadDelay);
  }
}

void PlayerScript::fixedUpdate() {
  // Contacts are reported a step late: the first step after a jump still
  // reports the floor the player stood on, which must not give the jump back.
  staleContacts_ = jumped_;
  jumped_ = false;
  Vec3 p = object().position();
  if (p.x < -kEdge || p.x > kEdge) object().setPosition({std::clamp(p.x, -kEdge, kEdge), p.y, p.z});
}

void PlayerScript::touched(Component& other) {
  if (!staleContacts_ && other.object().compareTag(floorTag())) canJump_ = true;
}

void PlayerScript::reloadGame() {
  if (reloaded_) return;
  reloaded_ = true;
  // Every frame at zero health scheduled one; the first does the work.
  cancelInvoke("reloadGame");
  SpawnMega::isDead = false;
  engine().scenes().loadScene(0);
}

void PlayerScript::reflect(TypeBuilder<PlayerScript>& t) {
  using C = PlayerScript;
  t.needs<Rigidbody2D>()
      .field("healthText", &C::healthText)
      .field("gameOver", &C::gameOver)
      .state("canJump", &C::canJump_)
      .op("reloadGame", &C::reloadGame);
}

}  // namespace vl
