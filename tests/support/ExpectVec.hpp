#pragma once
// Comparing vectors in tests, component by component.

#include <gtest/gtest.h>

#include "platform/core/math.hpp"

namespace vl::test {

inline void expectNear(Vec3 got, Vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace vl::test
