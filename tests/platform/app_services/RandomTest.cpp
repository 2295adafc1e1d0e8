/*
 * Checks the random generator for exact reproducibility, for the bounds of its integer and float
 * ranges, and for even spread. Seeds are fixed, so the statistical checks give the same result on
 * each run and their tolerances cannot fail by chance from one run to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/app_services/Random.hpp"

namespace vl {
namespace {

TEST(Random, MatchesTheReferenceGenerator) {
  // The first outputs of the reference PCG32 for seed 42, stream 54.
  Random r(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(r.next(), e);
}

TEST(Random, SameSeedSameNumbers) {
  Random a(7), b(7), c(8);
  // Different seeds may agree on single draws, so one difference in a hundred is enough.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.reseed(7);
  b.reseed(7);
  EXPECT_EQ(a.value(), b.value());
}

TEST(Random, WholeNumbersInAHalfOpenRange) {
  struct Case {
    int min, max, lo, hi;
  };
  // lo and hi are the inclusive limits of the result. A maximum at or below the minimum yields the
  // minimum, as {7, 3} gives 7. The INT_MIN to INT_MAX row spans more than an int can hold.
  const Case cases[] = {
      {0, 1, 0, 0}, {5, 5, 5, 5}, {7, 3, 7, 7}, {-3, 3, -3, 2}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
  };
  Random r(1);
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      int v = r.range(c.min, c.max);
      ASSERT_GE(v, c.lo) << c.min << " " << c.max;
      ASSERT_LE(v, c.hi) << c.min << " " << c.max;
    }
  }
  // Every value of a small range comes up about equally often.
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) ++counts[std::size_t(r.range(0, 6))];
  for (int n : counts) EXPECT_NEAR(n, 10000, 500);
}

TEST(Random, FloatsInAClosedRange) {
  struct Case {
    float min, max;
  };
  // Reversed bounds are accepted, hence the min and max in the checks. In the widest row max - min
  // exceeds the float range and would become infinity.
  const Case cases[] = {{0.f, 1.f}, {2.f, 2.f}, {5.f, -5.f}, {-3.4e38f, 3.4e38f}, {0.1f, 0.3f}};
  Random r(3);
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      float v = r.range(c.min, c.max);
      ASSERT_GE(v, std::min(c.min, c.max));
      ASSERT_LE(v, std::max(c.min, c.max));
    }
  }
  float lowest = 1.f, highest = 0.f;
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(Random, PointsFillTheBallEvenly) {
  Random r(11);
  int inner = 0;
  Vec3 sum(0.f);
  const int n = 40000;
  for (int i = 0; i < n; ++i) {
    Vec3 p = r.insideUnitSphere();
    ASSERT_LE(glm::length(p), 1.f + 1e-6f);
    // Half the radius cubed is 0.125, about 5000 of the 40000 points; picking the radius uniformly
    // would give about half.
    inner += glm::length(p) < 0.5f;
    sum += p;
  }
  // The inner half radius holds an eighth of the volume.
  EXPECT_NEAR(double(inner) / n, 0.125, 0.01);
  EXPECT_NEAR(sum.x / n, 0.f, 0.02f);
  EXPECT_NEAR(sum.y / n, 0.f, 0.02f);
  EXPECT_NEAR(sum.z / n, 0.f, 0.02f);
}

}  // namespace
}  // namespace vl
