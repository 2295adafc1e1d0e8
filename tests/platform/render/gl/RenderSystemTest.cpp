// Scenes drawn through the render system on a real GL context: what the
// scene's components ask for is what the picture shows.

#include <gtest/gtest.h>

#include "RenderSceneSupport.hpp"
#include "RenderTestSupport.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/PostProcessingEffect.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/ScreenTintEffect.hpp"

namespace vl::test {
namespace {

// Draws component scenes with the fixture's renderer and reads the pictures back. The scene camera
// takes the pose of the standard frame, because the helpers below use that frame to find the pixel
// of a world point; a test that moved the camera would look in the wrong place.
class RenderSystemTest : public RenderTest {
 protected:
  void TearDown() override {
    // The quality is a global that outlives the test, so it is put back here. Otherwise a test
    // that turned shadows off would change the pictures of those after it.
    RenderSettings::shadowQuality = ShadowQuality::Hard;
    RenderTest::TearDown();
  }

  /// One scene frame (drawn by the render system in its late work), read back.
  Picture frame(RenderScene& w) {
    // Set on every call, because each test makes its own scene, and a scene without a renderer
    // draws nothing.
    w.devices.setRenderer(renderer.get());
    // The count must rise by exactly one, which shows that the pixels read below come from this
    // frame and not from an earlier one.
    const std::uint64_t before = w.renderSystem().framesDrawn();
    w.scene.runFrame(1.0 / 60);
    EXPECT_EQ(w.renderSystem().framesDrawn(), before + 1);
    Picture p;
    // Read before the swap: once the buffers are swapped, GL no longer promises what the back
    // buffer holds.
    EXPECT_TRUE(renderer->readPixels(p.rgba, p.width, p.height));
    window->swap();
    return p;
  }

  /// The standard test frame's camera, sun and ground, as scene objects.
  void standardObjects(RenderScene& w) {
    const FrameDef f = standardFrame();
    w.build("Camera", f.camera.position, eulerFromQuat(f.camera.rotation), [](Object& o) {
      o.setTag("MainCamera");
      o.addComponent<Camera>();
    });
    w.build("Sun", {}, {45.f, -70.f, 0.f}, [](Object& o) { o.addComponent<Light>(); });
    w.build("Ground", {}, {}, [](Object& o) {
      o.setLocalScale({200.f, 1.f, 200.f});
      auto* m = o.addComponent<MeshRenderer>();
      m->shape = "plane";
      m->color = {0.5f, 0.5f, 0.5f, 1.f};
    });
  }

  // The setup fills in the component during the build. The returned pointer stays of use only
  // while the scene keeps the object.
  MeshRenderer* box(RenderScene& w, const std::string& name, Vec3 at, const std::function<void(MeshRenderer&)>& setup) {
    MeshRenderer* m = nullptr;
    w.build(name, at, {}, [&](Object& o) {
      m = o.addComponent<MeshRenderer>();
      setup(*m);
    });
    return m;
  }

  // Averages a patch of 7 by 7 pixels round the point, from 3 before to 3 after it, so a single
  // odd pixel cannot decide a check.
  Vec3 patchAt(const Picture& p, Vec3 world) const {
    Vec2 c = toPixel(standardFrame(), world);
    return p.mean(int(c.x) - 3, int(c.y) - 3, int(c.x) + 4, int(c.y) + 4);
  }

  // Mean absolute difference per channel over the pixels round a world point.
  double differenceAt(const Picture& a, const Picture& b, Vec3 world, int radius = 10) const {
    // With the default radius this covers 21 by 21 pixels. The absolute value is taken before
    // summing, so brighter and darker pixels cannot cancel out.
    Vec2 c = toPixel(standardFrame(), world);
    double sum = 0;
    int n = 0;
    for (int y = int(c.y) - radius; y <= int(c.y) + radius; ++y)
      for (int x = int(c.x) - radius; x <= int(c.x) + radius; ++x, ++n) {
        Vec3 d = glm::abs(a.at(x, y) - b.at(x, y));
        sum += double(d.x + d.y + d.z) / 3.0;
      }
    return sum / n;
  }
};

TEST_F(RenderSystemTest, ASceneIsDrawnFromItsCameraWithItsRenderers) {
  RenderScene w;
  standardObjects(w);
  box(w, "Box", {0.f, 0.5f, 0.f}, [](MeshRenderer& m) { m.color = {0.8f, 0.18f, 0.12f, 1.f}; });
  Picture p = frame(w);
  save(p, "render_system_scene");

  // The ground and the box; the camera and the sun submit nothing.
  EXPECT_EQ(renderer->stats().submitted, 2u);
  // The top 8 rows of the picture, and below it the bottom 8, both across the full width.
  Vec3 sky = p.mean(0, 0, kWidth, 8);
  EXPECT_GT(sky.z, sky.x + 30.f) << "sky at the top";
  Vec3 ground = p.mean(0, kHeight - 8, kWidth, kHeight);
  EXPECT_LT(std::abs(ground.x - ground.z), 15.f) << "grey ground at the bottom";
  Vec3 red = patchAt(p, {0.f, 0.5f, -0.5f});
  EXPECT_GT(red.x, red.y + 50.f) << "the box in the middle";
  EXPECT_FALSE(renderer->postProcessing()) << "a camera without the effect has no post-processing";
  EXPECT_EQ(renderer->renderScale(), 1.f);
}

TEST_F(RenderSystemTest, ChangingOneRenderersMaterialLeavesTheOthersAlone) {
  RenderScene w;
  standardObjects(w);
  Asset<MaterialAsset> crate = w.load<MaterialAsset>("materials/Crate.json");
  const Vec3 leftFace{-1.2f, 0.6f, -0.5f}, rightFace{1.2f, 0.6f, -0.5f};
  MeshRenderer* left = box(w, "Left", {-1.2f, 0.5f, 0.f}, [&](MeshRenderer& m) { m.material = crate; });
  MeshRenderer* right = box(w, "Right", {1.2f, 0.5f, 0.f}, [&](MeshRenderer& m) { m.material = crate; });
  Picture before = frame(w);
  // The figures describe the last frame drawn, so this one is kept before the next frame replaces
  // it. Both boxes share mesh and material here and can go in one batch.
  const std::uint32_t sharedCalls = renderer->stats().batches;

  left->setColor({0.1f, 0.2f, 0.9f, 1.f});
  Picture recoloured = frame(w);
  save(recoloured, "render_system_recoloured");
  Vec3 l = patchAt(recoloured, leftFace);
  EXPECT_GT(l.z, l.x + 30.f) << "the left box turned blue";
  // The right box was not touched, so its pixels may differ only by rounding and the like.
  EXPECT_LT(differenceAt(before, recoloured, rightFace), 1.0) << "the right box kept the shared colour";
  // The left box no longer shares a material with the right one, so the batch they had in common
  // becomes two.
  EXPECT_EQ(renderer->stats().batches, sharedCalls + 1) << "the changed box draws with its own material";

  // A quarter of the texture moves the grid's big squares half a period across.
  right->setMainTextureOffset({0.25f, 0.f});
  Picture scrolled = frame(w);
  save(scrolled, "render_system_scrolled");
  // Compared with the recoloured picture, not the first one, so the texture offset is the only
  // change between the two.
  EXPECT_GT(differenceAt(recoloured, scrolled, rightFace), 4.0) << "the right box's texture moved";
  EXPECT_LT(differenceAt(recoloured, scrolled, leftFace), 1.0);
}

TEST_F(RenderSystemTest, TheCameraEffectsAndTheGlobalShadowQualityReachTheRenderer) {
  RenderScene w;
  standardObjects(w);
  box(w, "Box", {0.f, 0.5f, 0.f}, [](MeshRenderer&) {});
  Object* camera = w.scene.findWithTag("MainCamera");
  auto* post = camera->addComponent<PostProcessingEffect>();
  auto* downsampling = camera->addComponent<DownsamplingEffect>();
  // The camera stays where it is in this test, so the still scale is the one in use, and 0.5
  // halves the width of the drawn scene.
  downsampling->setStillRenderScale(0.5f);

  RenderSettings::shadowQuality = ShadowQuality::Hard;
  Picture hard = frame(w);
  EXPECT_TRUE(renderer->postProcessing());
  EXPECT_EQ(renderer->stats().sceneWidth, kWidth / 2) << "the still camera's render scale";
  EXPECT_GE(renderer->stats().shadowDrawCalls, 1u);

  // The setting is global and belongs to no scene object; the next frame picks it up and passes it
  // to the renderer.
  RenderSettings::shadowQuality = ShadowQuality::None;
  Picture none = frame(w);
  EXPECT_EQ(renderer->shadowQuality(), ShadowQuality::None);
  EXPECT_EQ(renderer->stats().shadowDrawCalls, 0u);
  // The limit is low because the mean runs over the whole picture, while the shadow covers just a
  // part of it.
  EXPECT_GT(hard.difference(none), 0.2);

  post->setEnabled(false);
  camera->getComponent<DownsamplingEffect>()->setEnabled(false);
  Picture plain = frame(w);
  EXPECT_FALSE(renderer->postProcessing());
  EXPECT_EQ(renderer->stats().sceneWidth, kWidth) << "without the effect the scene is drawn at full size";
  // Shadows are off in both pictures, so the difference comes from the two effects alone.
  EXPECT_GT(none.difference(plain), 2.0);
}

// Two emitters, one call: the particles show as bright spots where they are,
// and hiding an emitter takes its particles out of the picture.
TEST_F(RenderSystemTest, EveryEmittersParticlesAreDrawnInOneCall) {
  RenderScene w;
  standardObjects(w);
  Picture empty = frame(w);
  // The ground is already counted here, so whatever the particles add shows as the difference.
  const std::uint32_t callsWithout = renderer->stats().drawCalls;
  auto emitter = [&](const std::string& name, Vec3 at, Color c) {
    ParticleEmitter* e = nullptr;
    w.build(name, at, {}, [&](Object& o) {
      e = o.addComponent<ParticleEmitter>();
      e->burst = 30;
      // No rate, no speed and a life of 10 s keep exactly the 30 particles of the burst, near the
      // emitter, for the few frames drawn here. Equal start and end values keep size and colour
      // the same at any age.
      e->rate = 0;
      e->speed = 0;
      e->lifetime = 10;
      e->startSize = e->endSize = 0.4f;
      e->startColor = e->endColor = c;
    });
    return e;
  };
  const Vec3 left{-1.5f, 1.f, 0.f}, right{1.5f, 1.f, 0.f};
  emitter("Green", left, {0.1f, 1.f, 0.1f, 1.f});
  ParticleEmitter* magenta = emitter("Magenta", right, {1.f, 0.1f, 1.f, 1.f});
  Picture both = frame(w);
  save(both, "render_system_particles");
  EXPECT_EQ(renderer->stats().particles, 60u);
  // Both emitters together add one call, not one each.
  EXPECT_EQ(renderer->stats().drawCalls, callsWithout + 1);
  const Vec3 g = patchAt(both, left), m = patchAt(both, right);
  EXPECT_GT(g.y, g.x + 80.f) << "green spot on the left";
  EXPECT_GT(m.x, m.y + 80.f) << "magenta spot on the right";

  magenta->object().setActive(false);
  Picture one = frame(w);
  EXPECT_EQ(renderer->stats().particles, 30u);
  // With its emitter hidden, the right spot must look as it did before there were any particles.
  EXPECT_LT(differenceAt(empty, one, right), 1.0);
}

TEST_F(RenderSystemTest, AShownScreenTintRecoloursThePicture) {
  RenderScene w;
  standardObjects(w);
  Object* effect = w.build("SlowMotionEffect", {}, {}, [](Object& o) {
    auto* t = o.addComponent<ScreenTintEffect>();
    t->color = {0.2f, 0.4f, 1.f, 1.f};
    t->strength = 0.8f;
  });
  // Hidden before the first frame, so the plain picture comes from the same scene with the
  // effect's object already in it.
  effect->setActive(false);
  Picture plain = frame(w);
  EXPECT_EQ(w.renderSystem().view().tintStrength, 0.f);
  effect->setActive(true);
  // The view shows the tint as soon as the object is active; only the picture needs another frame.
  EXPECT_FLOAT_EQ(w.renderSystem().view().tintStrength, 0.8f);
  Picture tinted = frame(w);
  save(tinted, "render_system_tint");
  const Vec3 before = plain.mean(0, kHeight - 8, kWidth, kHeight), after = tinted.mean(0, kHeight - 8, kWidth, kHeight);
  // Blue minus red is close to zero on grey ground. Comparing this difference before and after
  // finds a shift in hue, where blue alone could rise just from a brighter picture.
  EXPECT_GT(after.z - after.x, before.z - before.x + 40.f) << "the grey ground turned blue";
}

TEST_F(RenderSystemTest, CopiesMadeForARendererThatWentAreNeverUsed) {
  // Held by pointer so that the test can end the scene at a chosen moment, after the renderer.
  auto w = std::make_unique<RenderScene>();
  standardObjects(*w);
  MeshRenderer* red = box(*w, "Box", {0.f, 0.5f, 0.f}, [](MeshRenderer& m) { m.color = {0.8f, 0.18f, 0.12f, 1.f}; });
  Asset<MeshAsset> ramp = w->load<MeshAsset>("meshes/wedge.obj");
  box(*w, "Ramp", {2.f, 0.f, 0.f}, [&](MeshRenderer& m) { m.mesh = ramp; });
  // The first frame draws the box, the ground and the loaded mesh with the first renderer. The
  // colour change and second frame then add a material that belongs to the box alone, so both
  // kinds of copy exist before the renderer goes.
  frame(*w);
  red->setColor({0.1f, 0.8f, 0.1f, 1.f});
  frame(*w);

  // A new window and renderer, as after the game's window was made again.
  w->devices.setRenderer(nullptr);
  std::string reason;
  ASSERT_TRUE(open({.width = kWidth, .height = kHeight, .vsync = false, .hidden = true, .log = &log}, reason))
      << reason;
  w->devices.setRenderer(renderer.get());
  Picture again = frame(*w);
  // Green and not the original red: the change lives in the component, so it carries over to the
  // new renderer.
  Vec3 green = patchAt(again, {0.f, 0.5f, -0.5f});
  EXPECT_GT(green.y, green.x + 40.f) << "the changed colour is drawn by the new renderer";
  // The ground, the box and the ramp are all submitted again.
  EXPECT_EQ(renderer->stats().submitted, 3u);

  // The scene may end after the renderer: it has nothing left to free.
  w->devices.setRenderer(nullptr);
  renderer.reset();
  w.reset();
}

}  // namespace
}  // namespace vl::test
