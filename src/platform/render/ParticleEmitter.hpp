#pragma once
// A particle effect on an object ("ParticleEmitter" in scene files): sparks,
// embers, dust. The particles are simulated on the CPU in a pool of fixed
// size, in scaled game time (slow motion slows them, a pause holds them), in
// world space: they stay where they were born when the object moves. Every
// frame the scene's render system hands all the scene's particles to the
// renderer, which draws them in one instanced call; headless runs simulate
// the same and draw nothing.
//
// Showing the object starts the effect afresh: the pool is emptied and
// `burst` particles are born at once; then `rate` particles a second while
// `emitting` is set. Hiding it clears every particle. The random draws of an
// emitter come from its own stream, seeded from the scene's seed and the
// object's path, so a run with the same seed shows the same particles.
//
// A particle is born at a random point of the box `emitBox` (in the object's
// axes and scale; a point when zero), moving at `speed` (less up to
// `speedVariation` of it) in a random direction within `spread` degrees of
// the object's up axis. It lives `lifetime` seconds (less up to
// `lifetimeVariation` of it), falls with `gravity`, and changes its size and
// colour linearly from the start values to the end values over its life.

#include <cstdint>

#include "platform/app_services/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticlePool.hpp"

namespace vl {

class RenderSystem;

class ParticleEmitter : public Component {
 public:
  /// Most particles alive at once (the pool's size), 1…100000; default 200.
  int maxParticles = 200;
  /// Particles are born at `rate` while set; default true.
  bool emitting = true;
  /// Particles born per second of scaled game time; default 10.
  float rate = 10.f;
  /// Particles born at once each time the object is shown; default 0.
  int burst = 0;
  /// Seconds a particle lives; default 1.
  float lifetime = 1.f;
  /// Fraction (0…1) by which a particle's lifetime may fall short of `lifetime`; default 0.
  float lifetimeVariation = 0.f;
  /// Start speed, metres per second; default 2.
  float speed = 2.f;
  /// Fraction (0…1) by which a start speed may fall short of `speed`; default 0.
  float speedVariation = 0.f;
  /// Largest angle, degrees, between a start direction and the object's up
  /// axis: 0 straight up, 180 any direction; default 25.
  float spread = 25.f;
  /// Size of the box, in the object's axes, in which particles are born; default a point.
  Vec3 emitBox{0.f};
  /// Downward acceleration, metres per second squared (9.81 falls like a stone); default 0.
  float gravity = 0.f;
  /// Width when born, metres; default 0.2.
  float startSize = 0.2f;
  /// Width at the end of its life, metres; default 0.05.
  float endSize = 0.05f;
  /// Colour and opacity when born (sRGB); default warm white.
  Color startColor{1.f, 0.9f, 0.6f, 1.f};
  /// Colour and opacity at the end of its life; default a transparent orange.
  Color endColor{1.f, 0.4f, 0.1f, 0.f};

  /// Particles alive now.
  int aliveCount() const { return pool_.alive(); }
  /// Particles born since the scene started.
  std::uint64_t emittedCount() const { return emitted_; }
  /// Births `count` particles now (as many as the pool has room for).
  void Emit(int count);
  const ParticlePool& pool() const { return pool_; }
  ParticleLook look() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void reflect(TypeBuilder<ParticleEmitter>& t);

 private:
  friend class RenderSystem;
  int emittedState() const { return int(emitted_); }

  ParticlePool pool_;
  Random random_;
  double owed_ = 0;  // particles of `rate` not yet born, below one
  std::uint64_t emitted_ = 0;
  int listIndex_ = -1;
};

}  // namespace vl
