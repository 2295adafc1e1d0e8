#pragma once
// A window and renderer on a real GL context for the renderer's tests, and a
// small picture type to look at what they drew. The context is offscreen
// (SDL_VIDEODRIVER=offscreen unless the environment says otherwise); without
// one, the tests skip and say why.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.hpp"
#include "platform/core/log.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"

namespace vl::test {

/// An RGBA picture read back from the renderer, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Vec3 at(int x, int y) const;
  /// Mean colour (0…255) of a rectangle, clipped to the picture.
  Vec3 mean(int x0, int y0, int x1, int y1) const;
  /// Number of different colours.
  std::size_t distinctColors() const;
  /// Number of different rows, each taken whole.
  std::size_t distinctRows() const;
  /// Mean absolute difference per channel from another picture of the same size.
  double difference(const Picture& other) const;
};

float luminance(Vec3 rgb);

/// Points the window at the offscreen driver unless the caller chose one.
void useOffscreenDriver();

/// True when a small hidden window gets a GL context here; otherwise false and why.
bool canDrawHere(std::string& reason);

/// A run of the game's window loop offscreen: skipped, saying why, where no GL
/// context can be had; a throw-away folder of its own (`dir`: the data folder,
/// scripts) and `screenshots/` under the build folder for the pictures a
/// person may look at. A test that sets up more calls this SetUp first and
/// stops when it skipped.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  TempFolder folder{"vl-window"};
  const std::filesystem::path dir = folder.path();
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override;
  void TearDown() override;

  /// Opens the window and renderer; false (and the reason) when there is no GL.
  bool open(const WindowDef& def, std::string& reason);

  /// Draws one frame, reads it back and swaps.
  Picture draw(const FrameDef& frame, const std::function<void()>& submit);
  /// Writes the picture under the build folder for a person to look at.
  void save(const Picture& picture, const std::string& name);
  /// Where a world point lands in the picture, in pixels from the top left.
  Vec2 toPixel(const FrameDef& frame, Vec3 world) const;

  /// The standard test scene: a camera above a grey ground plane, looking
  /// at a red box standing on it, the sun coming from the left behind.
  FrameDef standardFrame() const;
  void submitStandardScene();

  Log log;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  MaterialId ground, red;
};

}  // namespace vl::test
