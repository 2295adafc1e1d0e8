/*
 * Stores and moves particles in eight parallel arrays, where one index across all of them is one
 * particle. New particles go in at alive_, and step fills the gaps left by dead ones from the end.
 * Slots are therefore reused and reordered, and an index holds only until the next step.
 */
#include "platform/render/ParticlePool.hpp"

#include <algorithm>

namespace vl {

void ParticlePool::reset(int capacity) {
  capacity_ = std::max(0, capacity);
  alive_ = 0;
  for (std::vector<float>* v : {&px_, &py_, &pz_, &vx_, &vy_, &vz_, &age_, &life_}) {
    v->assign(std::size_t(capacity_), 0.f);
    v->shrink_to_fit();
  }
}

bool ParticlePool::add(Vec3 position, Vec3 velocity, float lifetime) {
  // Written as a negated test so that NaN is refused too; lifeFraction divides by the lifetime and
  // relies on it being above 0.
  if (full() || !(lifetime > 0.f)) return false;
  const int i = alive_++;
  px_[i] = position.x;
  py_[i] = position.y;
  pz_[i] = position.z;
  vx_[i] = velocity.x;
  vy_[i] = velocity.y;
  vz_[i] = velocity.z;
  age_[i] = 0.f;
  life_[i] = lifetime;
  return true;
}

// Needs i below alive_. With 5 alive, removing 1 copies slot 4 into slot 1; removing the last
// copies it onto itself.
void ParticlePool::removeAt(int i) {
  const int last = --alive_;
  px_[i] = px_[last];
  py_[i] = py_[last];
  pz_[i] = pz_[last];
  vx_[i] = vx_[last];
  vy_[i] = vy_[last];
  vz_[i] = vz_[last];
  age_[i] = age_[last];
  life_[i] = life_[last];
}

void ParticlePool::step(float dt, Vec3 acceleration) {
  if (dt <= 0.f) return;
  // Retire first, so the moving loop below runs over the survivors alone and
  // without branches.
  for (int i = 0; i < alive_;) {
    age_[i] += dt;
    if (age_[i] >= life_[i])
      removeAt(i);  // the particle moved into slot i has not aged yet
    else
      ++i;
  }
  const float ax = acceleration.x * dt, ay = acceleration.y * dt, az = acceleration.z * dt;
  float* px = px_.data();
  float* py = py_.data();
  float* pz = pz_.data();
  float* vx = vx_.data();
  float* vy = vy_.data();
  float* vz = vz_.data();
  for (int i = 0; i < alive_; ++i) {
    // Velocity changes first and the position uses the new value: from rest at −10 with dt 0.1,
    // velocity becomes −1 and the particle moves −0.1.
    vx[i] += ax;
    vy[i] += ay;
    vz[i] += az;
    px[i] += vx[i] * dt;
    py[i] += vy[i] * dt;
    pz[i] += vz[i] * dt;
  }
}

void ParticlePool::appendInstances(const ParticleLook& look, std::vector<ParticleInstance>& out) const {
  out.reserve(out.size() + std::size_t(alive_));
  for (int i = 0; i < alive_; ++i) {
    // Halfway through its life a particle going from 0.2 to 0.05 is 0.125 wide.
    const float t = std::clamp(lifeFraction(i), 0.f, 1.f);
    out.push_back({position(i), look.startSize + (look.endSize - look.startSize) * t,
                   look.startColor + (look.endColor - look.startColor) * t});
  }
}

}  // namespace vl
