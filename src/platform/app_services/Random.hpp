#pragma once
// Seedable random numbers that come out the same for a seed on every machine:
// PCG32 (O'Neill's permuted congruential generator, XSH RR 64/32) with our
// own mappings to ranges, since the standard distributions differ between
// standard libraries.

#include <cstdint>
#include <string_view>

#include "platform/core/math.hpp"

namespace vl {

/// A deterministic random number stream.
class Random {
 public:
  /// Stream used when none is given.
  static constexpr std::uint64_t kDefaultStream = 54;

  explicit Random(std::uint64_t seed = 0, std::uint64_t stream = kDefaultStream) { reseed(seed, stream); }

  /// A stream of its own for a named thing (an object's path) under a run's
  /// seed: the same seed and name give the same numbers, whatever else draws.
  static Random named(std::uint64_t seed, std::string_view name);

  /// Restart the stream from a seed.
  void reseed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

  /// The next 32 random bits.
  std::uint32_t next();
  /// A whole number in min … maxExclusive − 1, each equally likely; min when min ≥ maxExclusive.
  int range(int min, int maxExclusive);
  /// A number in min … max, both included (either order).
  float range(float min, float max);
  /// A number in 0 … 1, both included.
  float value();
  /// A point uniformly distributed in the ball of radius 1.
  Vec3 insideUnitSphere();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

}  // namespace vl
