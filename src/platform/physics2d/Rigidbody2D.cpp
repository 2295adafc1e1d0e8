/*
 * Connects a scene object to its body in the 2D physics world. The scene fields are checked in
 * awake, the system makes the body through attach in onEnable, and from then on calls go to the
 * world through system_ and body_. While system_ is null there is no body: velocity is held in
 * startVelocity_, position and rotation come from the object, and forces, impulses and angular
 * velocity are dropped.
 */
#include "platform/physics2d/Rigidbody2D.hpp"

#include <cctype>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/physics2d/Physics2DSystem.hpp"

namespace vl {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// A stream writes 0.5 where std::to_string would write 0.500000.
std::string numberText(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

std::optional<BodyType2D> parseBodyType2D(const std::string& name) {
  std::string lower;
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "dynamic") return BodyType2D::Dynamic;
  if (lower == "kinematic") return BodyType2D::Kinematic;
  if (lower == "static") return BodyType2D::Static;
  return std::nullopt;
}

const char* bodyTypeName(BodyType2D type) {
  switch (type) {
    case BodyType2D::Static: return "static";
    case BodyType2D::Kinematic: return "kinematic";
    case BodyType2D::Dynamic: return "dynamic";
  }
  return "dynamic";
}

void Rigidbody2D::onEnable() {
  Physics2DSystem& system = scene().system<Physics2DSystem>();
  // The other methods take a non-null system_ to mean that body_ can be used, so it is set only
  // when attach succeeds.
  if (system.attach(*this)) system_ = &system;
}

void Rigidbody2D::onDisable() { leave(); }

void Rigidbody2D::onDestroy() { leave(); }

// Runs for both disable and destroy; clearing system_ makes the second call return at once, so one
// attach is matched by one detach.
void Rigidbody2D::leave() {
  if (!system_) return;
  system_->detach(*this);
  system_ = nullptr;
  // A body enabled again starts at rest, as a new one would.
  startVelocity_ = Vec2(0.f);
}

void Rigidbody2D::awake() {
  auto bad = [this](const char* field, const std::string& problem) { logSceneProblem(*this, field, problem); };
  if (!parseBodyType2D(bodyType)) {
    bad("bodyType",
        "unknown type \"" + bodyType + "\"; expected \"dynamic\", \"kinematic\" or \"static\"; using \"dynamic\"");
    bodyType = "dynamic";
  }
  // NaN fails every comparison, so mass <= 0 alone would let it through.
  if (!std::isfinite(mass) || mass <= 0.f) {
    bad("mass", "must be more than 0 kg, got " + numberText(mass) + "; using 1");
    mass = 1.f;
  }
  if (!std::isfinite(gravityScale)) {
    bad("gravityScale", "must be a finite number; using 1");
    gravityScale = 1.f;
  }
  for (auto [value, field] : {std::pair{&linearDrag, "linearDrag"}, std::pair{&angularDrag, "angularDrag"}}) {
    if (std::isfinite(*value) && *value >= 0.f) continue;
    bad(field, "must be 0 or more, got " + numberText(*value) + "; using 0");
    *value = 0.f;
  }
}

BodyDef2D Rigidbody2D::definition(Vec2 position, float angle) const {
  // The fallback covers a bodyType string that was changed to an unknown name after awake checked
  // it.
  return {.type = parseBodyType2D(bodyType).value_or(BodyType2D::Dynamic),
          .position = position,
          .angle = angle,
          .velocity = startVelocity_,
          .fixedRotation = fixedRotation,
          .gravityScale = gravityScale,
          .linearDamping = linearDrag,
          .angularDamping = angularDrag};
}

std::optional<float> Rigidbody2D::massToApply() const {
  if (useAutoMass) return std::nullopt;
  return mass;
}

BodyType2D Rigidbody2D::currentBodyType() const {
  if (system_) return system_->world().type(body_);
  return parseBodyType2D(bodyType).value_or(BodyType2D::Dynamic);
}

void Rigidbody2D::setBodyType(BodyType2D type) {
  // Stored before attach, so that definition() gives the new type when the body is made again, now
  // or at a later enable.
  bodyType = bodyTypeName(type);
  if (system_) system_->attach(*this);
}

Vec2 Rigidbody2D::velocity() const { return system_ ? system_->world().velocity(body_) : startVelocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
  if (system_)
    system_->world().setVelocity(body_, v);
  else
    startVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const { return system_ ? system_->world().angularVelocity(body_) : 0.f; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (system_) system_->world().setAngularVelocity(body_, degreesPerSecond);
}

void Rigidbody2D::addForce(Vec2 force) {
  if (system_) system_->world().applyForce(body_, force);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
  if (system_) system_->world().applyImpulse(body_, impulse);
}

Vec2 Rigidbody2D::position() const {
  if (system_) return system_->world().position(body_);
  const Vec3 p = object().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (system_) return system_->world().angle(body_);
  // Turns the x axis by the object's rotation and measures it in the xy plane: a quarter turn
  // about z gives (0, 1, 0), and atan2(1, 0) is 90 degrees. Results lie between -180 and 180.
  const Vec3 x = object().rotation() * Vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x) * kRadToDeg;
}

void Rigidbody2D::movePosition(Vec2 p) {
  if (system_) {
    system_->requestMove(*this, p);
  } else {
    // The 2D position has no depth, so the object's own z is kept.
    const Vec3 at = object().position();
    object().setPosition({p.x, p.y, at.z});
  }
}

float Rigidbody2D::bodyMass() const { return system_ ? system_->world().mass(body_) : 0.f; }

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
  // The ranges repeat the limits awake enforces: mass above 0 with 1 as the fallback, drags from 0
  // up.
  t.field("bodyType", &Rigidbody2D::bodyType)
      .field("mass", &Rigidbody2D::mass)
      .range(Range::above(0).orElse(1))
      .field("useAutoMass", &Rigidbody2D::useAutoMass)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("linearDrag", &Rigidbody2D::linearDrag)
      .range(Range::atLeast(0))
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .range(Range::atLeast(0))
      .field("fixedRotation", &Rigidbody2D::fixedRotation)
      .property("velocity", &Rigidbody2D::velocity);
}

}  // namespace vl
