#include "platform/app_services/Random.hpp"

#include <algorithm>

namespace vl {

Random Random::named(std::uint64_t seed, std::string_view name) {
  // FNV-1a of the name picks the stream.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return Random(seed, h);
}

void Random::reseed(std::uint64_t seed, std::uint64_t stream) {
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  next();
  state_ += seed;
  next();
}

std::uint32_t Random::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
  auto rot = std::uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int min, int maxExclusive) {
  if (min >= maxExclusive) return min;
  auto span = std::uint32_t(std::int64_t(maxExclusive) - std::int64_t(min));
  // Lemire's multiply-and-reject: no modulo bias, rarely a second draw.
  std::uint64_t m = std::uint64_t(next()) * span;
  auto low = std::uint32_t(m);
  if (low < span) {
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = std::uint64_t(next()) * span;
      low = std::uint32_t(m);
    }
  }
  return int(std::int64_t(min) + std::int64_t(m >> 32u));
}

float Random::value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 − 1 reaches 1 itself.
  return float(double(next() >> 8u) / 16777215.0);
}

float Random::range(float min, float max) {
  float t = value();
  // This form cannot overflow for far-apart ends; rounding may step a hair
  // outside, hence the clamp.
  float v = min * (1.f - t) + max * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(value() * 2.f - 1.f, value() * 2.f - 1.f, value() * 2.f - 1.f);
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace vl
