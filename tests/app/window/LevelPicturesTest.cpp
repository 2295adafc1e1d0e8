// Every level of the season drawn by the game's window loop offscreen, as
// the gallery's pictures are taken (tools/make-gallery.py), only smaller:
// each must show a picture, neither blank nor one colour over most of the
// screen. Without any GL context these tests skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "GameWorld.hpp"
#include "Options.hpp"
#include "RenderTestSupport.hpp"
#include "SeasonLevels.hpp"
#include "WindowRunner.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Window.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
// As the gallery: nine seconds in, the controls hint gone, the player standing
// at the start (in frames of 0.05 s rather than the gallery's 1/60 s, to draw
// fewer of them).
constexpr std::uint64_t kFrames = 180;
constexpr double kDt = 0.05;

class LevelPicture : public test::WindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelPicture, ShowsTheLevelNeitherBlankNorOneColour) {
  const std::string level = GetParam();
  Options o;
  o.headless = true;
  o.scene = level;
  o.screenshot = fs::path("screenshots") / ("level_" + level + ".png");
  o.frames = kFrames;
  o.dt = kDt;
  o.assets = VL_TEST_ASSETS;
  o.dataDir = dir / "data";
  o.width = kWidth;
  o.height = kHeight;
  fs::remove(o.screenshot);
  Engine engine(test::GameWorld::def());
  ASSERT_TRUE(engine.scenes().loadNow(level));
  ASSERT_EQ(runWindow(o, engine), 0);
  for (const LogLine& line : engine.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  std::string error;
  std::optional<Image> p = loadImage(o.screenshot, &error);
  ASSERT_TRUE(p) << error;
  ASSERT_EQ(p->width, kWidth);
  ASSERT_EQ(p->height, kHeight);

  // Colours counted on 5 bits a channel, so that the smooth shading of one
  // surface does not pass for detail.
  std::unordered_map<std::uint32_t, int> counts;
  double lum = 0;
  for (std::size_t i = 0; i < p->rgba.size(); i += 4) {
    const std::uint8_t* c = &p->rgba[i];
    ++counts[std::uint32_t(c[0] >> 3) << 10 | std::uint32_t(c[1] >> 3) << 5 | std::uint32_t(c[2] >> 3)];
    lum += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  }
  const int pixels = kWidth * kHeight;
  lum /= pixels;
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  // A level may be dark (GetOut's tunnel is mostly black at its start) but
  // never a cleared screen: some light, some detail, a fifth of it at least
  // not the commonest colour.
  EXPECT_GT(lum, 4.0) << "not black";
  EXPECT_LT(lum, 245.0) << "not white";
  EXPECT_GT(counts.size(), 60u) << "more than a handful of colours";
  EXPECT_LT(most, pixels * 8 / 10) << "no one colour over nearly all of the screen";
}

INSTANTIATE_TEST_SUITE_P(Season, LevelPicture, ::testing::ValuesIn(test::seasonLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vl
