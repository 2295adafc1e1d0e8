/*
 * Checks the choice between two render scales by whether the camera's pose changed since the last
 * update. The tests go from the setters, through the starting values, to the choice itself, which
 * rests on the pose kept from the call before, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/Downsampler.hpp"

namespace vl {
namespace {

TEST(Downsampler, KeepsEachScaleWithinRangeAndIgnoresTheHeldValue) {
  struct Case {
    float set;
    bool changes;
    float held;
  } cases[] = {
      {1.0f, false, 1.0f},  // starts at 1
      {0.7f, true, 0.7f},  {0.7f, false, 0.7f},
      {0.6f, true, 0.6f},  {0.05f, true, 0.1f},
      {0.1f, false, 0.1f}, {-3.f, false, 0.1f},  // limited to the held 0.1
      {1.5f, true, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), false, 1.0f},
      {0.4f, true, 0.4f},
  };
  // One object runs through the whole table, so each row starts from the value the row before
  // left. The -3 becomes 0.1, which is already held, and so reports no change.
  Downsampler d;
  for (const Case& c : cases) {
    EXPECT_EQ(d.setMovingRenderScale(c.set), c.changes) << c.set;
    EXPECT_EQ(d.movingRenderScale(), c.held) << c.set;
    EXPECT_EQ(d.setStillRenderScale(c.set), c.changes) << c.set;
    EXPECT_EQ(d.stillRenderScale(), c.held) << c.set;
  }
}

TEST(Downsampler, StartingValuesAreLimitedToo) {
  Downsampler d({.movingRenderScale = 0.f, .stillRenderScale = 7.f});
  EXPECT_EQ(d.movingRenderScale(), 0.1f);
  EXPECT_EQ(d.stillRenderScale(), 1.f);
}

TEST(Downsampler, PicksTheScaleByCameraMotion) {
  Downsampler d;
  d.setMovingRenderScale(0.3f);
  d.setStillRenderScale(0.8f);
  const Quat level = identityQuat();
  EXPECT_EQ(d.update({0, 0, 0}, level), 0.8f);  // the first frame counts as still
  EXPECT_EQ(d.update({0, 0, 0}, level), 0.8f);
  // The pose is compared with the last one given, so repeating it counts as still again.
  EXPECT_EQ(d.update({0, 0, 0.5f}, level), 0.3f);
  EXPECT_TRUE(d.cameraMoving());
  EXPECT_EQ(d.update({0, 0, 0.5f}, level), 0.8f);
  EXPECT_EQ(d.update({0, 0, 0.5f}, quatFromEuler({0, 2, 0})), 0.3f);
  EXPECT_EQ(d.update({0, 0, 0.5f}, quatFromEuler({0, 2, 0})), 0.8f);
  EXPECT_FALSE(d.cameraMoving());
}

}  // namespace
}  // namespace vl
