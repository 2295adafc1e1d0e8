// Particles without a GL context: the pool's ageing and motion, and the
// emitter component's bursts, rate, placement, scaled time and seeds.

#include <gtest/gtest.h>

#include <vector>

#include "ExpectVec.hpp"
#include "RenderSceneSupport.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/ParticlePool.hpp"

namespace vl::test {
namespace {

TEST(ParticlePoolTest, ParticlesFallMoveAndRetireAtTheirLifetime) {
  ParticlePool pool(4);
  // The lifetimes differ so that the second particle retires while the first lives on, at 0.25 s
  // against 0.5 s.
  ASSERT_TRUE(pool.add({0, 0, 0}, {1, 0, 0}, 0.5f));
  ASSERT_TRUE(pool.add({5, 5, 5}, {0, 2, 0}, 0.25f));
  pool.step(0.1f, {0, -10, 0});
  ASSERT_EQ(pool.alive(), 2);
  // Velocity first, then position: v = (1, -1, 0), p = v × 0.1.
  expectNear(pool.position(0), {0.1f, -0.1f, 0});
  // Gravity adds -10 × 0.1 = -1 to the starting upward speed of 2, which leaves 1. The fraction
  // below is 0.1 s of a 0.25 s life, so 0.4.
  expectNear(pool.velocity(1), {0, 1, 0});
  EXPECT_NEAR(pool.lifeFraction(1), 0.4f, 1e-6f);
  pool.step(0.15f, {0, 0, 0});  // the second one reaches its 0.25 s
  ASSERT_EQ(pool.alive(), 1);
  // Index 0 is still the first particle, and a step without gravity leaves its velocity as it was.
  expectNear(pool.velocity(0), {1, -1, 0});
  pool.step(0.f, {0, -10, 0});  // no time, no change
  EXPECT_EQ(pool.alive(), 1);
  pool.step(0.25f, {0, 0, 0});
  EXPECT_EQ(pool.alive(), 0);
}

TEST(ParticlePoolTest, AFullPoolAndEmptyLifetimesAddNothing) {
  ParticlePool pool(2);
  // The pool has room here, so it is the lifetime of zero that gets refused.
  EXPECT_FALSE(pool.add({}, {}, 0.f));
  EXPECT_TRUE(pool.add({}, {}, 1.f));
  EXPECT_TRUE(pool.add({}, {}, 1.f));
  EXPECT_FALSE(pool.add({}, {}, 1.f));
  EXPECT_EQ(pool.alive(), 2);
  // A negative size is taken as a capacity of 0, and then even a particle with a good lifetime is
  // refused.
  pool.reset(-3);
  EXPECT_EQ(pool.capacity(), 0);
  EXPECT_FALSE(pool.add({}, {}, 1.f));
}

TEST(ParticlePoolTest, SizeAndColourFollowTheAge) {
  ParticlePool pool(2);
  pool.add({1, 2, 3}, {}, 1.f);
  pool.step(0.25f, {});
  // Added after the step, so its age is 0 and it shows the starting size of 1. The first is a
  // quarter through its life: size 1 + 0.25 × (3 - 1) = 1.5, red and alpha 1 - 0.25 = 0.75.
  pool.add({4, 5, 6}, {}, 2.f);
  ParticleLook look{.startSize = 1, .endSize = 3, .startColor = {1, 0, 0, 1}, .endColor = {0, 0, 1, 0}};
  std::vector<ParticleInstance> out;
  pool.appendInstances(look, out);
  ASSERT_EQ(out.size(), 2u);
  expectNear(out[0].position, {1, 2, 3});
  EXPECT_FLOAT_EQ(out[0].size, 1.5f);
  EXPECT_FLOAT_EQ(out[0].color.x, 0.75f);
  EXPECT_FLOAT_EQ(out[0].color.w, 0.75f);
  EXPECT_FLOAT_EQ(out[1].size, 1.f);
}

struct EmitterScene : RenderScene {
  explicit EmitterScene(std::uint64_t seed = 1) : RenderScene(seed) {}
  // The setup runs inside the build callback, so its values are in place before the object is
  // shown and the first burst reads them. The scene's object holds the component; the pointer is
  // only for looking at it.
  ParticleEmitter* emitter(Vec3 at, Vec3 euler, const std::function<void(ParticleEmitter&)>& setup) {
    ParticleEmitter* e = nullptr;
    build("Sparks", at, euler, [&](Object& o) {
      e = o.addComponent<ParticleEmitter>();
      setup(*e);
    });
    return e;
  }
  void frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) scene.runFrame(dt);
  }
};

TEST(ParticleEmitterTest, ShowingBurstsHidingClearsAndTheRateRunsInScaledTime) {
  EmitterScene w;
  ParticleEmitter* e = w.emitter({}, {}, [](ParticleEmitter& p) {
    p.burst = 12;
    p.rate = 10;
    // Five seconds outlast the 1.5 s of game time below, so no particle retires and the counts are
    // plain sums: 12 + 10 × 1 = 22, then 22 + 10 × 0.5 = 27.
    p.lifetime = 5;
  });
  EXPECT_EQ(e->aliveCount(), 12) << "the burst comes as the object is shown";
  w.frames(50);  // 1 s
  EXPECT_EQ(e->aliveCount(), 22);
  w.time.setTimeScale(0.5f);
  w.frames(50);  // 0.5 s of game time
  EXPECT_EQ(e->aliveCount(), 27);
  w.time.setTimeScale(0.f);
  const Vec3 held = e->pool().position(0);
  w.frames(10);
  EXPECT_EQ(e->aliveCount(), 27) << "a paused game holds the particles";
  expectNear(e->pool().position(0), held);
  w.time.setTimeScale(1.f);

  e->object().setActive(false);
  EXPECT_EQ(e->aliveCount(), 0);
  EXPECT_EQ(w.renderSystem().emitterCount(), 0u);
  e->object().setActive(true);
  EXPECT_EQ(e->aliveCount(), 12) << "shown again: a fresh burst";
  // The total runs on through hiding, unlike the live count: the first burst, 15 by rate, and the
  // second burst.
  EXPECT_EQ(int(e->emittedCount()), 12 + 15 + 12);
  // The dump reads the same numbers.
  EXPECT_EQ(e->type().field("aliveCount")->get(*e).as<int>(), 12);
}

TEST(ParticleEmitterTest, ParticlesAreBornInTheBoxAndLeaveWithinTheSpreadOfTheObjectsUp) {
  EmitterScene w;
  // Turned 90° about z: the object's up is the world's -x.
  ParticleEmitter* e = w.emitter({10, 0, 0}, {0, 0, 90}, [](ParticleEmitter& p) {
    p.burst = 200;
    p.maxParticles = 200;
    p.emitBox = {2, 4, 6};
    p.spread = 30;
    p.speed = 3;
    p.speedVariation = 0.5f;
  });
  ASSERT_EQ(e->aliveCount(), 200);
  const float cos30 = std::cos(glm::radians(30.f));
  for (int i = 0; i < e->aliveCount(); ++i) {
    // Nothing has stepped yet, so these are the places of birth. Taking them back to the object's
    // space undoes its offset and turn; the box is centred, so a size of 2, 4, 6 allows 1, 2, 3 to
    // each side.
    const Vec3 local = e->object().inverseTransformPoint(e->pool().position(i));
    EXPECT_LE(std::abs(local.x), 1.f + 1e-4f);
    EXPECT_LE(std::abs(local.y), 2.f + 1e-4f);
    EXPECT_LE(std::abs(local.z), 3.f + 1e-4f);
    const Vec3 v = e->pool().velocity(i);
    const float speed = glm::length(v);
    // A variation of 0.5 takes at most half off the speed of 3 and adds nothing to it.
    EXPECT_GE(speed, 1.5f - 1e-4f);
    EXPECT_LE(speed, 3.f + 1e-4f);
    EXPECT_GE(glm::dot(v / speed, Vec3(-1, 0, 0)), cos30 - 1e-4f);
  }
  e->Emit(5);
  EXPECT_EQ(e->aliveCount(), 200) << "the pool is full";
}

TEST(ParticleEmitterTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
  auto run = [](std::uint64_t seed) {
    // Each run gets a scene of its own, so the seed is the only thing that differs between runs.
    EmitterScene w(seed);
    w.emitter({0, 1, 0}, {}, [](ParticleEmitter& p) {
      p.rate = 40;
      p.spread = 180;
      p.gravity = 9.81f;
      p.lifetimeVariation = 0.5f;
    });
    w.frames(40);
    std::vector<ParticleInstance> out;
    w.renderSystem().collectParticles(out);
    return out;
  };
  const std::vector<ParticleInstance> a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, without a tolerance: the same seed and the same frame steps must repeat
    // every bit of the arithmetic.
    EXPECT_EQ(a[i].position, b[i].position) << i;
    EXPECT_EQ(a[i].size, b[i].size) << i;
  }
  EXPECT_NE(a.front().position, c.front().position);
}

}  // namespace
}  // namespace vl::test
