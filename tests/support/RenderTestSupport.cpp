/*
 * Opens a hidden window with a renderer for each drawing test and turns drawn frames into pixel
 * buffers that can be measured. SetUp() goes through open(), draw() returns a Picture for the
 * measuring methods, and TearDown() releases everything and then checks the log. A machine that
 * gives no window skips the test, while a renderer that cannot be built on a working window is a
 * failure.
 */
#include "RenderTestSupport.hpp"

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/render/Image.hpp"

namespace vl::test {

// Four bytes a pixel, rows without padding: in a picture 64 wide, (3, 2) starts at byte (2 * 64 +
// 3) * 4 = 524. Channels stay in 0 to 255, and x and y must lie inside the picture.
Vec3 Picture::at(int x, int y) const {
  const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

// x1 and y1 are exclusive. The rectangle is cut to the picture, and one with nothing left gives
// zero instead of dividing by zero.
Vec3 Picture::mean(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
  Vec3 sum(0.f);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += at(x, y);
  return n ? sum / float(n) : sum;
}

// Alpha is left out, so pixels that differ only there count as one colour.
std::size_t Picture::distinctColors() const {
  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    colors.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  return colors.size();
}

std::size_t Picture::distinctRows() const {
  const std::size_t row = std::size_t(width) * 4;
  std::set<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < height; ++y)
    rows.emplace(rgba.begin() + std::ptrdiff_t(y * row), rgba.begin() + std::ptrdiff_t((y + 1) * row));
  return rows.size();
}

// Mean absolute difference per colour channel, alpha skipped: (10, 20, 30) against (13, 20, 36)
// gives (3 + 0 + 6) / 3 = 3. Buffers of unequal size, or empty ones, give 1e9 so that they never
// look alike.
double Picture::difference(const Picture& other) const {
  if (other.rgba.size() != rgba.size() || rgba.empty()) return 1e9;
  double sum = 0;
  for (std::size_t i = 0; i < rgba.size(); ++i)
    if (i % 4 != 3) sum += std::abs(int(rgba[i]) - int(other.rgba[i]));
  return sum / double(rgba.size() / 4 * 3);
}

float luminance(Vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// The final 0 keeps a driver already set in the environment.
void useOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

bool canDrawHere(std::string& reason) {
  useOffscreenDriver();
  return Window::create({.width = 64, .height = 64, .vsync = false, .hidden = true}, &reason) != nullptr;
}

void WindowTest::SetUp() {
  std::string reason;
  if (!canDrawHere(reason)) GTEST_SKIP() << "no GL context to draw with: " << reason;
  std::filesystem::create_directories("screenshots");
}

void RenderTest::SetUp() {
  log.setEcho(false);
  std::string reason;
  if (!open({.width = kWidth, .height = kHeight, .vsync = false, .hidden = true, .log = &log}, reason))
    GTEST_SKIP() << "no GL context to draw with: " << reason;
}

bool RenderTest::open(const WindowDef& def, std::string& reason) {
  // The renderer was created on the window, so it goes first. Resetting both also lets a test call
  // open() again with another definition.
  renderer.reset();
  window.reset();
  useOffscreenDriver();
  window = Window::create(def, &reason);
  if (!window) return false;
  renderer = Renderer::create(*window, {.assetRoot = VL_TEST_ASSETS, .log = &log}, &reason);
  // A context that cannot build our shaders is a fault of ours, not a missing GPU.
  EXPECT_TRUE(renderer) << reason;
  if (!renderer) return false;
  ground = renderer->createMaterial({.color = {0.5f, 0.5f, 0.5f, 1}});
  red = renderer->createMaterial({.color = {0.8f, 0.18f, 0.12f, 1}});
  return true;
}

void RenderTest::TearDown() {
  renderer.reset();
  window.reset();
  // Read after the release, so errors logged while shutting down count too.
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) ADD_FAILURE() << "unexpected error logged: " << line.text;
}

Picture RenderTest::draw(const FrameDef& frame, const std::function<void()>& submit) {
  renderer->beginFrame(frame);
  if (submit) submit();
  renderer->endFrame();
  Picture p;
  EXPECT_TRUE(renderer->readPixels(p.rgba, p.width, p.height));
  // Swapping comes after readPixels because a back buffer's contents are undefined once swapped.
  window->swap();
  return p;
}

void RenderTest::save(const Picture& picture, const std::string& name) {
  std::filesystem::create_directories(VL_RENDER_TEST_OUT);
  std::string error;
  EXPECT_TRUE(writePng(std::filesystem::path(VL_RENDER_TEST_OUT) / (name + ".png"),
                       Image{picture.width, picture.height, picture.rgba}, &error))
      << error;
}

// Pixel y runs down while normalised y runs up, hence the flip: y = 1 maps to row 0 and y = 0 to
// the middle. It assumes a window of kWidth by kHeight and a point in front of the camera.
Vec2 RenderTest::toPixel(const FrameDef& frame, Vec3 world) const {
  Mat4 vp = projectionMatrix(frame.camera, float(kWidth) / float(kHeight)) * viewMatrix(frame.camera);
  Vec4 c = vp * Vec4(world, 1.f);
  Vec3 ndc = Vec3(c) / c.w;
  return {(ndc.x * 0.5f + 0.5f) * float(kWidth), (0.5f - ndc.y * 0.5f) * float(kHeight)};
}

FrameDef RenderTest::standardFrame() const {
  FrameDef f;
  f.camera.position = {0.f, 2.2f, -6.f};
  f.camera.rotation = quatFromEuler({12.f, 0.f, 0.f});
  f.camera.fieldOfView = 60.f;
  f.light.direction = {1.f, -1.f, 0.4f};
  return f;
}

// Call it from draw()'s submit callback, between beginFrame and endFrame, after open() has made
// the materials.
void RenderTest::submitStandardScene() {
  renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), ground, glm::scale(Mat4(1.f), Vec3(200.f, 1.f, 200.f)));
  renderer->submit(renderer->builtinMesh(BuiltinMesh::Box), red, glm::translate(Mat4(1.f), Vec3(0.f, 0.5f, 0.f)));
}

}  // namespace vl::test
