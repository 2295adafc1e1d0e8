#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Image.hpp"

namespace vl {
namespace {

Image filled(int width, int height, std::vector<std::uint8_t> pixel) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
  return image;
}

// A mipmap level of black and white stripes: mid-grey in linear light (188
// in sRGB) for a picture in sRGB, the plain mean for data; alpha is always
// the plain mean.
TEST(Image, HalfSizeAveragesFourPixelsInLinearLightWhenTheyAreSrgb) {
  Image stripes{4, 2, {}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t v = x % 2 ? 255 : 0;
      stripes.rgba.insert(stripes.rgba.end(), {v, v, v, v});
    }
  const Image srgb = halfSize(stripes, true);
  ASSERT_EQ(srgb.width, 2);
  ASSERT_EQ(srgb.height, 1);
  EXPECT_EQ(srgb.rgba, (std::vector<std::uint8_t>{188, 188, 188, 128, 188, 188, 188, 128}));
  const Image linear = halfSize(stripes, false);
  EXPECT_EQ(linear.rgba, (std::vector<std::uint8_t>{128, 128, 128, 128, 128, 128, 128, 128}));

  // A flat colour stays itself; odd and one-pixel sizes round down to at least 1.
  const struct {
    int width, height, halfWidth, halfHeight;
  } sizes[] = {{5, 3, 2, 1}, {1, 7, 1, 3}, {1, 1, 1, 1}, {64, 2, 32, 1}};
  for (const auto& s : sizes) {
    const Image half = halfSize(filled(s.width, s.height, {40, 120, 250, 255}), true);
    EXPECT_EQ(half.width, s.halfWidth);
    EXPECT_EQ(half.height, s.halfHeight);
    EXPECT_EQ(half.rgba, filled(s.halfWidth, s.halfHeight, {40, 120, 250, 255}).rgba) << s.width << "x" << s.height;
  }
}

}  // namespace
}  // namespace vl
