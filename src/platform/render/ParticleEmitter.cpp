/*
 * Decides when, where and how particles are born, and leaves ageing and motion to ParticlePool.
 * The burst, the steady rate and outside callers all create particles through Emit. awake has to
 * run before onEnable: until it sizes the pool there is room for none, and the burst would be
 * lost.
 */
#include "platform/render/ParticleEmitter.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {

namespace {

constexpr int kMaxPool = 100000;

Vec4 vec(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void ParticleEmitter::awake() {
  pool_.reset(std::clamp(maxParticles, 1, kMaxPool));
  // Two emitters on one object draw from different streams.
  int ordinal = 0;
  // Counts the emitters listed before this one, so the second on an object is seeded with its path
  // plus "#1". Reordering emitters on an object therefore swaps their streams.
  for (const auto& c : object().components()) {
    if (c.get() == this) break;
    if (c->is<ParticleEmitter>()) ++ordinal;
  }
  random_ = Random::named(scene().seed(), object().path() + "#" + std::to_string(ordinal));
}

void ParticleEmitter::onEnable() {
  // Emptied before the burst, since leftover particles would take up its room.
  pool_.clear();
  owed_ = 0;
  Emit(burst);
  scene().system<RenderSystem>().add(*this);
}

void ParticleEmitter::onDisable() {
  pool_.clear();
  if (RenderSystem* s = scene().findSystem<RenderSystem>()) s->remove(*this);
}

void ParticleEmitter::Emit(int count) {
  const Object& o = object();
  const Quat rotation = o.rotation();
  // The fields are public and may be set from code, so Emit applies the limits given in reflect
  // again.
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.f, 180.f)));
  const float lifeCut = std::clamp(lifetimeVariation, 0.f, 1.f);
  const float speedCut = std::clamp(speedVariation, 0.f, 1.f);
  for (int n = 0; n < count && !pool_.full(); ++n) {
    // The order and number of draws are part of the effect: changing either gives other particles
    // for the same seed.
    const float bx = random_.value() - 0.5f, by = random_.value() - 0.5f, bz = random_.value() - 0.5f;
    // The variation only shortens: lifetime 2 with variation 0.25 and a draw of 0.4 gives 2 × (1 −
    // 0.1) = 1.8 seconds.
    const float life = lifetime * (1.f - lifeCut * random_.value());
    const float v = speed * (1.f - speedCut * random_.value());
    // Uniform over the cap of the unit sphere around up.
    const float cosTheta = random_.range(cosSpread, 1.f);
    const float phi = random_.range(0.f, glm::two_pi<float>());
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    // The birth point takes the object's full transform, while the velocity below is only rotated,
    // so scaling the object does not change the speed.
    const Vec3 at = o.transformPoint(Vec3(bx, by, bz) * emitBox);
    if (pool_.add(at, rotation * local * v, life)) ++emitted_;
  }
}

void ParticleEmitter::update() {
  const float dt = time().deltaTime();
  // Stepping comes before the births, so new particles are not aged in their first frame, and
  // before the return below, so living ones carry on after emitting is switched off.
  pool_.step(dt, {0.f, -gravity, 0.f});
  if (!emitting || !(rate > 0.f)) return;
  owed_ += double(rate) * dt;
  // The tolerance lets 0.02 s frames (0.0199999996 as a float) add up to
  // exactly `rate` particles a second.
  const int due = int(owed_ + 1e-6);
  // due can exceed owed_ by the tolerance: at rate 10 five such frames owe 0.99999998, one
  // particle is due, and the tiny negative rest is held at 0. Births the pool has no room for are
  // not owed again.
  owed_ = std::max(0.0, owed_ - due);
  Emit(due);
}

ParticleLook ParticleEmitter::look() const { return {startSize, endSize, vec(startColor), vec(endColor)}; }

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
  using P = ParticleEmitter;
  t.field("maxParticles", &P::maxParticles)
      .range(Range::between(1, 100000))
      .field("emitting", &P::emitting)
      .field("rate", &P::rate)
      .range(Range::atLeast(0))
      .field("burst", &P::burst)
      .range(Range::atLeast(0))
      .field("lifetime", &P::lifetime)
      .range(Range::above(0))
      .field("lifetimeVariation", &P::lifetimeVariation)
      .range(Range::between(0, 1))
      .field("speed", &P::speed)
      .field("speedVariation", &P::speedVariation)
      .range(Range::between(0, 1))
      .field("spread", &P::spread)
      .range(Range::between(0, 180))
      .field("emitBox", &P::emitBox)
      .field("gravity", &P::gravity)
      .field("startSize", &P::startSize)
      .range(Range::atLeast(0))
      .field("endSize", &P::endSize)
      .range(Range::atLeast(0))
      .field("startColor", &P::startColor)
      .field("endColor", &P::endColor)
      .property("aliveCount", &P::aliveCount)
      .property("emitted", &P::emittedState)
      .op("Emit", &P::Emit);
}

}  // namespace vl
