/*
 * Submits small scenes to a real renderer, reads the pixels back and judges them by colour, by
 * comparison with a second frame or by the renderer's statistics. A test typically builds a
 * FrameDef, hands it to draw with a lambda that submits meshes, and gets a Picture; toPixel turns
 * a world point into the pixel to sample for that same frame. Renderer settings last from one draw
 * to the next, so a test changes one setting between two draws and compares the results.
 * Statistics describe the latest real frame and have to be read before another is drawn. Colours
 * run from 0 to 255 and are checked with margins instead of exact values wherever two frames need
 * not match.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestSupport.hpp"
#include "platform/core/check.hpp"
#include "platform/mesh/ObjLoader.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Renderer.hpp"

namespace vl::test {
namespace {

// The scale is applied first and the translation second, so p is the final world position and is
// not multiplied by scale. A unit box placed at y = 0.5 therefore stands on the ground.
Mat4 at(Vec3 p, Vec3 scale = Vec3(1.f)) { return glm::scale(glm::translate(Mat4(1.f), p), scale); }

// Mean colour of a 7×7 patch round a pixel.
Vec3 patch(const Picture& p, Vec2 centre) {
  // The fraction is cut off, and the upper bounds passed to mean are exclusive: a centre of 100.8
  // becomes 100 and covers columns 97 to 103. Nothing is clamped here, so a sampled point should
  // lie a few pixels inside the picture.
  int x = int(centre.x), y = int(centre.y);
  return p.mean(x - 3, y - 3, x + 4, y + 4);
}

using RendererTest = RenderTest;

TEST_F(RendererTest, SkyAboveGroundBelowAndTheBoxInBetween) {
  FrameDef f = standardFrame();
  Picture p = draw(f, [&] { submitStandardScene(); });
  save(p, "standard_scene");
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  EXPECT_GT(p.distinctColors(), 50u);

  // Row 0 is the top of the picture, so this strip is the upper eight rows and the one below is
  // the last eight.
  Vec3 sky = p.mean(0, 0, kWidth, 8);
  EXPECT_GT(sky.z, sky.x + 30.f) << "the top rows should be sky blue";
  EXPECT_GT(luminance(sky), 100.f);
  Vec3 floor = p.mean(0, kHeight - 8, kWidth, kHeight);
  // Grey shows as channels that lie close together, whatever the brightness; the luminance check
  // afterwards rules out a black floor, which would pass these two as well.
  EXPECT_LT(std::abs(floor.x - floor.y), 12.f) << "the bottom rows should be grey ground";
  EXPECT_LT(std::abs(floor.y - floor.z), 15.f);
  EXPECT_GT(luminance(floor), 60.f);

  // The box's face towards the camera is red.
  Vec3 box = patch(p, toPixel(f, {0.f, 0.5f, -0.5f}));
  EXPECT_GT(box.x, box.y + 50.f);
  EXPECT_GT(box.x, box.z + 50.f);
  // The sun comes from the left and high: the box's top catches more of it
  // than its front, which the light only grazes.
  EXPECT_GT(patch(p, toPixel(f, {0.f, 1.f, 0.f})).x, box.x);

  // The ground and the box are one submitted item apiece, and neither may be culled from this
  // camera.
  EXPECT_EQ(renderer->stats().submitted, 2u);
  EXPECT_EQ(renderer->stats().visible, 2u);
  EXPECT_GT(renderer->stats().triangles, 0u);
}

TEST_F(RendererTest, ShadowsDarkenTheGroundBesideTheBoxOnlyWhenOn) {
  FrameDef f = standardFrame();
  renderer->setShadowQuality(ShadowQuality::Hard);
  Picture on = draw(f, [&] { submitStandardScene(); });
  // Copied out at once, because the second draw replaces the statistics; the check for None
  // further down reads the second frame's own count.
  std::uint32_t shadowCalls = renderer->stats().shadowDrawCalls;
  renderer->setShadowQuality(ShadowQuality::None);
  Picture off = draw(f, [&] { submitStandardScene(); });
  save(on, "shadows_on");
  save(off, "shadows_off");

  EXPECT_GE(shadowCalls, 1u);
  EXPECT_EQ(renderer->stats().shadowDrawCalls, 0u);
  // The light travels along +X and down: the box throws its shadow to the right.
  Vec2 shaded = toPixel(f, {1.05f, 0.f, 0.1f});
  // Both frames are sampled at the same spot, so the ground's own shade drops out of the
  // comparison. If the lit patch has luminance 100, the shadowed one must be below 75. The point
  // lies 0.55 units to the right of the box's side at x = 0.5.
  EXPECT_LT(luminance(patch(on, shaded)), 0.75f * luminance(patch(off, shaded)));
  // Ground far from the box is the same either way.
  Vec2 open = toPixel(f, {-2.5f, 0.f, 1.f});
  EXPECT_NEAR(luminance(patch(on, open)), luminance(patch(off, open)), 2.f);
}

TEST_F(RendererTest, PostProcessingChangesThePicture) {
  FrameDef f = standardFrame();
  renderer->setPostProcessing(true);
  Picture on = draw(f, [&] { submitStandardScene(); });
  renderer->setPostProcessing(false);
  Picture off = draw(f, [&] { submitStandardScene(); });
  save(on, "post_on");
  save(off, "post_off");
  EXPECT_GT(on.difference(off), 4.0);
  // The vignette darkens the corners against the middle.
  auto cornerToCentre = [](const Picture& p) {
    // Both squares are 12 pixels wide and sit in the same bottom rows, so ground is compared with
    // ground and an overall change in brightness cancels out in the ratio. A ratio of 0.95 without
    // the effects must fall below 0.90 with them.
    return luminance(p.mean(0, kHeight - 12, 12, kHeight)) / luminance(p.mean(154, kHeight - 12, 166, kHeight));
  };
  EXPECT_LT(cornerToCentre(on), cornerToCentre(off) - 0.05f);
}

TEST_F(RendererTest, FogBlendsFarSurfacesIntoItsColour) {
  FrameDef f = standardFrame();
  // Off for both frames, so that no later colour change shifts the pure magenta expected in the
  // distance.
  renderer->setPostProcessing(false);
  Picture clear = draw(f, [&] { submitStandardScene(); });
  // The box's front is just past the start and the far sample well past the end. On a linear ramp
  // the front at 6 m would get (6 - 4) / (30 - 4), about 8 percent fog.
  f.fog = {.on = true, .color = {1.f, 0.f, 1.f}, .start = 4.f, .end = 30.f};
  Picture foggy = draw(f, [&] { submitStandardScene(); });
  save(foggy, "fog");
  // The box, 6 m away, is barely touched; the ground near the horizon is
  // swallowed by the magenta fog.
  Vec3 boxClear = patch(clear, toPixel(f, {0.f, 0.5f, -0.5f})), boxFoggy = patch(foggy, toPixel(f, {0.f, 0.5f, -0.5f}));
  EXPECT_LT(glm::length(boxFoggy - boxClear), 40.f);
  // The camera stands on the negative Z side, so a ground point at z = 36 is more than 36 units
  // away, beyond the fog's end at 30. Nothing of the ground's own colour should be left there.
  Vec3 far = patch(foggy, toPixel(f, {0.f, 0.f, 36.f}));
  EXPECT_GT(far.x, 240.f);
  EXPECT_LT(far.y, 20.f);
  EXPECT_GT(far.z, 240.f);
}

TEST_F(RendererTest, EdgeSmoothingSoftensEdgesAndLeavesFlatAreas) {
  FrameDef f = standardFrame();
  renderer->setPostProcessing(true);
  PostProcessDef post;
  // With the vignette at zero in both frames, smoothing is the one setting that differs, so any
  // changed pixel is due to it.
  post.vignette = 0;
  post.antialias = false;
  renderer->setPostProcess(post);
  Picture hard = draw(f, [&] { submitStandardScene(); });
  post.antialias = true;
  // The changed definition has to be handed over again before the second draw; editing the local
  // post is not relied on to reach the renderer.
  renderer->setPostProcess(post);
  Picture smooth = draw(f, [&] { submitStandardScene(); });
  save(smooth, "antialias");
  // Counts pixels whose colour moved by more than 6 as a distance in RGB; smaller shifts are
  // treated as noise. In a 320 by 180 picture the upper limit below comes to 57600 / 20 = 2880
  // pixels.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) changed += glm::length(smooth.at(x, y) - hard.at(x, y)) > 6.f;
  EXPECT_GT(changed, 40) << "the box's outline is smoothed";
  EXPECT_LT(changed, kWidth * kHeight / 20) << "only edges change, never the flat sky or ground";
  EXPECT_NEAR(luminance(smooth.mean(0, 0, kWidth, 8)), luminance(hard.mean(0, 0, kWidth, 8)), 1.f);
}

TEST_F(RendererTest, ALowRenderScaleDrawsBlocks) {
  FrameDef f = standardFrame();
  // Effects that vary from one window pixel to the next could break up the even blocks tested
  // below, so they stay off.
  renderer->setPostProcessing(false);
  renderer->setRenderScale(1.f);
  Picture full = draw(f, [&] { submitStandardScene(); });
  EXPECT_EQ(renderer->stats().sceneWidth, kWidth);
  renderer->setRenderScale(0.25f);
  Picture quarter = draw(f, [&] { submitStandardScene(); });
  // The scene target is the window size times the scale: 320 × 0.25 = 80 and 180 × 0.25 = 45.
  EXPECT_EQ(renderer->stats().sceneWidth, 80);
  EXPECT_EQ(renderer->stats().sceneHeight, 45);
  save(full, "scale_1");
  save(quarter, "scale_0.25");

  EXPECT_LT(quarter.distinctColors(), full.distinctColors());
  // The sky's gradient changes from row to row at full size; a quarter has
  // only 45 rows of its own.
  EXPECT_LE(quarter.distinctRows(), 45u);
  EXPECT_GT(full.distinctRows(), 60u);
  // Every 4×4 block is one scene pixel.
  std::size_t uniform = 0, blocks = 0;
  // Steps through the picture in blocks of four, which fits because both sides are multiples of 4:
  // 80 × 45 = 3600 blocks. A block counts as uniform when its 16 pixels equal its top left one
  // exactly, so any blending while enlarging would fail the test.
  for (int by = 0; by < kHeight; by += 4) {
    for (int bx = 0; bx < kWidth; bx += 4, ++blocks) {
      bool same = true;
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) same &= quarter.at(x, y) == quarter.at(bx, by);
      uniform += same;
    }
  }
  EXPECT_EQ(uniform, blocks);

  // Out of range scales are pulled to the nearest limit instead of being refused: 0.01 becomes 0.1
  // and 3 becomes 1.
  renderer->setRenderScale(0.01f);
  EXPECT_EQ(renderer->renderScale(), 0.1f);
  renderer->setRenderScale(3.f);
  EXPECT_EQ(renderer->renderScale(), 1.f);
}

TEST_F(RendererTest, MainTextureOffsetMovesTheTexture) {
  FrameDef f;
  f.camera.position = {0.f, 3.f, 0.f};
  f.camera.rotation = quatFromEuler({90.f, 0.f, 0.f});  // straight down
  // The material is created once and its offset changed between draws, so the test also covers a
  // change to a material that has already been drawn.
  MaterialId grid = renderer->createMaterial({.texture = "textures/grid.png", .mainTextureScale = {2.f, 2.f}});
  auto scene = [&] { renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), grid, at({0, 0, 0}, {8, 1, 8})); };
  renderer->setPostProcessing(false);
  renderer->setShadowQuality(ShadowQuality::None);

  Picture still = draw(f, scene);
  // A shift by fractions of a repeat has to move the pattern visibly, unlike the whole repeats
  // used afterwards.
  renderer->setMainTextureOffset(grid, {0.3f, 0.1f});
  Picture moved = draw(f, scene);
  renderer->setMainTextureOffset(grid, {1.f, -2.f});  // whole repeats: back where it was
  Picture wrapped = draw(f, scene);
  save(still, "texture_offset_0");
  save(moved, "texture_offset_0.3");

  EXPECT_GT(still.distinctColors(), 3u) << "the grid should show";
  EXPECT_GT(still.difference(moved), 5.0);
  EXPECT_LT(still.difference(wrapped), 0.5);
  // The offset reads back just as it was set; wrapping shows in the picture and does not reduce
  // the stored value to zero.
  EXPECT_EQ(renderer->material(grid).mainTextureOffset, Vec2(1.f, -2.f));
}

TEST_F(RendererTest, BoxAndPlaneTexturesKeepTheirWorldSizeHoweverTheObjectIsScaled) {
  // Tiling is repeats per world unit on the box and the plane: a floor twice
  // as long shows the same texture where the camera looks, not one stretched
  // to twice its size (the stretch of the wider floor's corner is two whole
  // repeats away, so the pattern lines up too). A stretched sphere stretches.
  FrameDef f;
  f.camera.position = {0.f, 3.f, 0.f};
  f.camera.rotation = quatFromEuler({90.f, 0.f, 0.f});
  MaterialId grid = renderer->createMaterial({.texture = "textures/grid.png", .mainTextureScale = {0.5f, 0.5f}});
  renderer->setPostProcessing(false);
  renderer->setShadowQuality(ShadowQuality::None);
  // Draws one object alone under the fixed camera, with its centre at height y. Callers choose y
  // so that the top face stays at the same distance from the camera; otherwise perspective would
  // change the picture even with correct texture coordinates.
  auto floor = [&](BuiltinMesh shape, Vec3 scale, float y) {
    return draw(f, [&] { renderer->submit(renderer->builtinMesh(shape), grid, at({0, y, 0}, scale)); });
  };
  for (BuiltinMesh shape : {BuiltinMesh::Plane, BuiltinMesh::Box}) {
    const float y = shape == BuiltinMesh::Box ? -0.5f : 0.f;  // the box's top at 0
    Picture square = floor(shape, {8, 1, 8}, y);
    // Going from 8 to 16 units moves the edge out by 4 units, and 4 × 0.5 repeats per unit is a
    // shift of exactly 2 repeats. A size that gave a fractional shift would move the pattern and
    // fail the comparison.
    Picture longer = floor(shape, {16, 1, 8}, y);
    // A box three units high reaches 1.5 above its centre, so the centre goes down to -1.5 and the
    // top is at 0 again. The plane has no thickness and keeps its height.
    Picture deeper = floor(shape, {8, 3, 8}, shape == BuiltinMesh::Box ? y - 1 : y);
    EXPECT_GT(square.distinctColors(), 3u) << "the grid should show";
    EXPECT_LT(square.difference(longer), 0.5) << int(shape);
    EXPECT_LT(square.difference(deeper), 0.5) << int(shape) << ": the top face does not follow the height";
  }
  // Squashed almost flat, the sphere lies under the camera like a disc, and doubling its X scale
  // should visibly stretch the grid.
  Picture ball = floor(BuiltinMesh::Sphere, {8, 0.01f, 8}, 0);
  Picture longBall = floor(BuiltinMesh::Sphere, {16, 0.01f, 8}, 0);
  EXPECT_GT(ball.difference(longBall), 2.0) << "curved shapes keep their own coordinates";
}

TEST_F(RendererTest, FiveHundredBoxesTakeAHandfulOfDrawCalls) {
  FrameDef f = standardFrame();
  MaterialId blue = renderer->createMaterial({.color = {0.2f, 0.4f, 0.9f, 1}});
  auto boxes = [&](bool twoMaterials) {
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), ground, at({0, 0, 0}, {200, 1, 200}));
    for (int i = 0; i < 500; ++i) {
      // Lays the boxes out in 25 columns and 20 rows; i / 25 is an integer division and gives the
      // row. Box 0 is at x = -12, z = 2 and box 499 at x = 12, z = 19 × 1.2 + 2 = 24.8. A height
      // of 0.25 rests the half-unit boxes on the ground.
      Vec3 p{float(i % 25) - 12.f, 0.25f, float(i / 25) * 1.2f + 2.f};
      // With two materials the odd boxes are blue, so neighbours in submission order never share a
      // material. The count of three batches below therefore needs grouping by mesh and material,
      // not just merging of consecutive items.
      renderer->submit(renderer->builtinMesh(BuiltinMesh::Box), twoMaterials && i % 2 ? blue : red, at(p, Vec3(0.5f)));
    }
  };
  Picture p = draw(f, [&] { boxes(false); });
  save(p, "instancing_500");
  const RenderStats& s = renderer->stats();
  EXPECT_EQ(s.submitted, 501u);
  // One batch for the plane with its material and one for all the red boxes.
  EXPECT_EQ(s.batches, 2u);
  // Sky, ground, boxes, post; the shadow pass adds one per mesh.
  EXPECT_LE(s.drawCalls, 6u);
  EXPECT_LE(s.shadowDrawCalls, 2u);
  // Visible and culled items together must give the submitted total, so no item is lost or counted
  // twice.
  EXPECT_EQ(s.visible + s.culled, 501u);
  EXPECT_GT(s.culled, 0u) << "boxes out at the sides are culled";

  draw(f, [&] { boxes(true); });
  EXPECT_EQ(renderer->stats().batches, 3u);
}

TEST_F(RendererTest, MirroredAndTransparentItemsDrawCorrectly) {
  FrameDef f = standardFrame();
  renderer->setShadowQuality(ShadowQuality::None);
  // The pixel depends on the frame alone, so one lookup serves the plain, mirrored and glass
  // pictures.
  Vec2 front = toPixel(f, {0.f, 0.5f, -0.5f});
  Picture plain = draw(f, [&] { submitStandardScene(); });
  // A mirroring scale must not turn the box inside out.
  Picture mirrored = draw(f, [&] {
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), ground, at({0, 0, 0}, {200, 1, 200}));
    // A scale of -1 in X reverses the winding of the triangles, so back-face culling has to allow
    // for it or the inner faces would be shown. The box is symmetric in X, which is why the result
    // should match the plain picture.
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Box), red, at({0, 0.5f, 0}, {-1, 1, 1}));
  });
  EXPECT_LT(glm::length(patch(plain, front) - patch(mirrored, front)), 3.f);

  MaterialId glass = renderer->createMaterial({.color = {0.1f, 0.3f, 1.f, 0.5f}, .transparent = true});
  Picture behindGlass = draw(f, [&] {
    submitStandardScene();
    // The thin slab stands at z = -1.5, between the camera and the box's front at z = -0.5. At
    // alpha 0.5 the sampled pixel must lose red and gain blue, yet keep some of the red from
    // behind.
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Box), glass, at({0, 0.5f, -1.5f}, {2, 1, 0.1f}));
  });
  save(behindGlass, "transparent");
  Vec3 through = patch(behindGlass, front), bare = patch(plain, front);
  EXPECT_LT(through.x, bare.x - 20.f);
  EXPECT_GT(through.z, bare.z + 20.f);
  EXPECT_GT(through.x, 30.f) << "the box still shows through";
}

TEST_F(RendererTest, OverlayDrawsWithImGuiOnTop) {
  int calls = 0;
  // The callback issues plain ImGui calls and opens no ImGui frame of its own; the renderer has to
  // have one running when it calls. It captures calls by reference, and the test clears the
  // overlay before drawing on.
  renderer->setOverlay([&] {
    ++calls;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(100, 60));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 1, 1));
    ImGui::Begin("##magenta", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::End();
    ImGui::PopStyleColor();
  });
  FrameDef f = standardFrame();
  Picture p = draw(f, [&] { submitStandardScene(); });
  save(p, "overlay");
  EXPECT_EQ(calls, 1);
  // The sampled area lies well inside the 100 by 60 window, clear of its border.
  Vec3 c = p.mean(40, 20, 60, 40);
  EXPECT_GT(c.x, 240.f);
  EXPECT_LT(c.y, 15.f);
  EXPECT_GT(c.z, 240.f);

  renderer->setOverlay({});
  // The reference picture is taken before the statistics window is switched on, so that window is
  // the difference measured in the corner.
  Picture without = draw(f, [&] { submitStandardScene(); });
  renderer->setStatsOverlay(true);
  // ImGui measures a self-sizing window in its first frame and shows it from the second.
  draw(f, [&] { submitStandardScene(); });
  Picture stats = draw(f, [&] { submitStandardScene(); });
  save(stats, "stats_overlay");
  EXPECT_GT(std::abs(luminance(stats.mean(8, 8, 120, 40)) - luminance(without.mean(8, 8, 120, 40))), 5.f);
}

TEST_F(RendererTest, ScreenTintRecoloursThePicture) {
  FrameDef f = standardFrame();
  Picture plain = draw(f, [&] { submitStandardScene(); });
  renderer->setScreenTint({0.2f, 0.5f, 1.f}, 0.8f);
  Picture tinted = draw(f, [&] { submitStandardScene(); });
  save(tinted, "tint_underwater");
  Vec3 front = patch(plain, toPixel(f, {0.f, 0.5f, -0.5f}));
  Vec3 frontTinted = patch(tinted, toPixel(f, {0.f, 0.5f, -0.5f}));
  EXPECT_GT(frontTinted.z, frontTinted.x) << "the red box reads blue under water";
  // The tint should change the hue and roughly keep the brightness: a patch of luminance 100 may
  // end up between 75 and 125.
  EXPECT_NEAR(luminance(frontTinted), luminance(front), 0.25f * luminance(front));
}

TEST_F(RendererTest, ScreenshotsComeFromTheFrameBeforeTheSwap) {
  FrameDef f = standardFrame();
  // The frame is driven step by step here, because both the file and the pixels have to be read
  // after endFrame and before the swap.
  renderer->beginFrame(f);
  submitStandardScene();
  renderer->endFrame();
  std::filesystem::create_directories(VL_RENDER_TEST_OUT);
  std::filesystem::path file = std::filesystem::path(VL_RENDER_TEST_OUT) / "screenshot.png";
  std::string error;
  ASSERT_TRUE(renderer->writePng(file, &error)) << error;
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->readPixels(rgba, w, h));
  std::optional<Image> back = loadImage(file, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, kWidth);
  EXPECT_EQ(back->height, kHeight);
  // PNG is lossless, so the loaded file must equal the direct read byte for byte. This also
  // catches rows written upside down or channels in the wrong order.
  EXPECT_EQ(back->rgba, rgba);

  window->swap();
  EXPECT_FALSE(renderer->readPixels(rgba, w, h));
  EXPECT_TRUE(log.contains("readPixels: there is no drawn frame to read (call it after endFrame and before swap)"));
  log.clear();
}

// The warm-up frames between real ones draw into targets of their own: the
// statistics stay the last real frame's, and the next frame is drawn as it
// would have been without them, shadow map and scene target included.
TEST_F(RendererTest, WarmUpFramesLeaveTheStatisticsAndTheNextFrameAlone) {
  // Hides the fixture's draw inside this test. It returns the raw bytes without swapping, so the
  // caller decides when the swap happens.
  auto draw = [&] {
    renderer->beginFrame(standardFrame());
    submitStandardScene();
    renderer->endFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // An EXPECT is needed here: gtest's ASSERT macros return without a value and do not compile in
    // a lambda that returns the pixels.
    EXPECT_TRUE(renderer->readPixels(rgba, w, h));
    return rgba;
  };
  const std::vector<std::uint8_t> before = draw();
  // A copy, not a reference, since it has to hold the real frame's numbers while the warm-up runs.
  const RenderStats stats = renderer->stats();
  window->swap();
  // Each true result means that work may remain. The limit of 8 ends the test if the calls keep
  // returning true, instead of letting it hang; once finished, a further call must still return
  // false.
  int more = 0;
  while (renderer->warmUpMore()) ASSERT_LE(++more, 8) << "the warm-up never ends";
  EXPECT_FALSE(renderer->warmUpMore());
  EXPECT_EQ(renderer->stats().drawCalls, stats.drawCalls);
  EXPECT_EQ(renderer->stats().sceneWidth, stats.sceneWidth);
  EXPECT_EQ(draw(), before);
}

TEST_F(RendererTest, ModelsKeepTheirTrianglesAndStaleIdsAreCaught) {
  std::string error;
  MeshId wedge = renderer->loadMesh("meshes/wedge.obj", &error);
  ASSERT_TRUE(wedge.valid()) << error;
  // Loads the same file without the renderer and compares the two, so a reordered, merged or
  // dropped triangle in the renderer's copy would show.
  auto direct = loadObj(VL_TEST_ASSETS "/meshes/wedge.obj", &error);
  ASSERT_TRUE(direct);
  EXPECT_EQ(renderer->meshData(wedge).indices, direct->indices);
  EXPECT_EQ(renderer->meshData(wedge).positions(), direct->positions());

  FrameDef f = standardFrame();
  Picture p = draw(f, [&] {
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), ground, at({0, 0, 0}, {200, 1, 200}));
    renderer->submit(wedge, red, at({0, 0, 0}, {2, 1, 2}));
  });
  save(p, "wedge");
  EXPECT_GT(patch(p, toPixel(f, {0.f, 0.4f, -0.2f})).x, 120.f) << "the ramp's slope faces the camera";

  EXPECT_FALSE(renderer->loadMesh("meshes/none.obj", &error).valid());
  EXPECT_NE(error.find("none.obj: cannot open the file"), std::string::npos);

  // The handler does nothing and returns, which lets a failed check arrive as the std::logic_error
  // expected below. The previous handler is kept and put back at the end; the EXPECT macros do not
  // leave the test early, so that line is still reached when one of them fails.
  CheckHandler old = setCheckHandler([](const char*, int, const std::string&) {});
  renderer->destroyMesh(wedge);
  // The ids stay in the test's hands after their objects are destroyed, so using them has to be
  // recognised as stale.
  MaterialId gone = renderer->createMaterial({});
  renderer->destroyMaterial(gone);
  EXPECT_THROW(renderer->meshData(wedge), std::logic_error);
  EXPECT_THROW(renderer->setMaterialColor(gone, Vec4(1.f)), std::logic_error);
  // Built-in meshes are shared by everything that asks for them, so destroying one is refused as
  // well.
  EXPECT_THROW(renderer->destroyMesh(renderer->builtinMesh(BuiltinMesh::Box)), std::logic_error);
  setCheckHandler(old);
}

TEST_F(RendererTest, AMissingTextureIsLoggedOnceAndDrawnWhite) {
  MaterialId a = renderer->createMaterial({.texture = "textures/missing.png"});
  // Naming the same missing file again must still give a usable material but add no second error
  // to the log.
  MaterialId b = renderer->createMaterial({.texture = "textures/missing.png"});
  std::vector<std::string> errors;
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing.png: cannot read the image"), std::string::npos) << errors[0];
  FrameDef f = standardFrame();
  // The two materials go on separate objects, so the one created after the error was logged is
  // drawn too.
  Picture p = draw(f, [&] {
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Plane), a, at({0, 0, 0}, {200, 1, 200}));
    renderer->submit(renderer->builtinMesh(BuiltinMesh::Box), b, at({0, 0.5f, 0}));
  });
  EXPECT_GT(luminance(p.mean(0, kHeight - 8, kWidth, kHeight)), 120.f);
  log.clear();
}

// The phone path: the same shaders built as GLSL ES 3.00 on a GLES 3.0 context.
TEST_F(RendererTest, DrawsTheSameSceneOnOpenGlEs) {
  std::string reason;
  // Replaces the fixture's desktop context with a GLES one. A machine that cannot provide it skips
  // the test, and the skip macro returns before anything is drawn.
  if (!open({.width = kWidth, .height = kHeight, .vsync = false, .hidden = true, .forceGles = true, .log = &log},
            reason))
    GTEST_SKIP() << "no OpenGL ES context here: " << reason;
  // Asserted before drawing, because a desktop context would let the picture checks pass without
  // exercising the ES shaders.
  ASSERT_EQ(window->glApi(), GlApi::Gles30);
  FrameDef f = standardFrame();
  Picture p = draw(f, [&] { submitStandardScene(); });
  save(p, "standard_scene_gles");
  Vec3 sky = p.mean(0, 0, kWidth, 8);
  EXPECT_GT(sky.z, sky.x + 30.f);
  Vec3 box = patch(p, toPixel(f, {0.f, 0.5f, -0.5f}));
  EXPECT_GT(box.x, box.y + 50.f);
  EXPECT_GE(renderer->stats().shadowDrawCalls, 1u);
}

}  // namespace
}  // namespace vl::test
