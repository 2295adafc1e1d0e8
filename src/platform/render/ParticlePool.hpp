#pragma once
// The particles of one emitter, free of GL and of the scene: a pool of fixed
// size, stored field by field so that a step walks plain arrays. A particle
// lives until its age reaches its lifetime; the last live one then takes its
// place, so the live ones are always the first `alive()` slots.

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/RenderTypes.hpp"

namespace vl {

/// How the live particles look as they age: size and colour go linearly from
/// the start values (just born) to the end values (at the end of their life).
struct ParticleLook {
  /// Width of a particle when born, metres.
  float startSize = 0.2f;
  /// Width at the end of its life, metres.
  float endSize = 0.2f;
  /// Colour and opacity (sRGB) when born.
  Vec4 startColor{1.f};
  /// Colour and opacity at the end of its life.
  Vec4 endColor{1.f};
};

/// A fixed pool of particles.
class ParticlePool {
 public:
  explicit ParticlePool(int capacity = 0) { reset(capacity); }

  /// Empties the pool and gives it room for `capacity` particles (0 or more).
  void reset(int capacity);
  /// Forgets every live particle; the room stays.
  void clear() { alive_ = 0; }

  int capacity() const { return capacity_; }
  int alive() const { return alive_; }
  bool full() const { return alive_ >= capacity_; }

  /// Adds a particle; false (and nothing changes) when the pool is full or
  /// the lifetime is not above 0.
  bool add(Vec3 position, Vec3 velocity, float lifetime);

  /// Ages every particle by dt seconds, retires those whose age reached their
  /// lifetime, and moves the others: velocity += acceleration × dt, then
  /// position += velocity × dt.
  void step(float dt, Vec3 acceleration);

  /// Live particle i (0 … alive() − 1).
  Vec3 position(int i) const { return {px_[i], py_[i], pz_[i]}; }
  Vec3 velocity(int i) const { return {vx_[i], vy_[i], vz_[i]}; }
  /// How far through its life particle i is, 0 (born) … 1.
  float lifeFraction(int i) const { return age_[i] / life_[i]; }

  /// Appends one drawing instance per live particle, sized and coloured by its age.
  void appendInstances(const ParticleLook& look, std::vector<ParticleInstance>& out) const;

 private:
  void removeAt(int i);

  int capacity_ = 0;
  int alive_ = 0;
  std::vector<float> px_, py_, pz_, vx_, vy_, vz_, age_, life_;
};

}  // namespace vl
