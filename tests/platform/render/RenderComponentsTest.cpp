// The render components and assets without GL: material files, mesh assets,
// per-renderer material instances, the drawing camera, the light and the
// camera effects as the render system reads them.

#include <gtest/gtest.h>

#include <cmath>

#include "ExpectVec.hpp"
#include "RenderSceneSupport.hpp"
#include "platform/render/DownsamplingEffect.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/PostProcessingEffect.hpp"

namespace vl::test {
namespace {

TEST(MaterialFile, ReadsEveryKeyAndLeavesTheRestAtTheirDefaults) {
  Assets assets(VL_TEST_ASSETS);
  std::string error;
  // The parser looks the texture up in the asset folder, so textures/grid.png has to exist there
  // for this text to be accepted.
  auto full = parseMaterial(R"({"color": "#ff800040", "texture": "textures/grid.png", "mainTextureOffset": [0, 0.5],
                                "mainTextureScale": [4, 2], "emissive": [2.5, 0.8, 0.2], "specular": 0.6, "shininess": 96,
                                "transparent": true})",
                            "full.json", &assets, &error);
  ASSERT_TRUE(full) << error;
  // The colour is read as pairs of hex digits: 80 is 128 for green and the last pair, 40, is 64
  // for alpha, each divided by 255.
  EXPECT_NEAR(full->color.y, 128.f / 255.f, 1e-6f);
  EXPECT_NEAR(full->color.w, 64.f / 255.f, 1e-6f);
  EXPECT_EQ(full->texture, "textures/grid.png");
  EXPECT_EQ(full->mainTextureOffset, Vec2(0.f, 0.5f));
  EXPECT_EQ(full->mainTextureScale, Vec2(4.f, 2.f));
  EXPECT_EQ(full->emissive, Vec3(2.5f, 0.8f, 0.2f));
  EXPECT_EQ(full->specular, 0.6f);
  EXPECT_EQ(full->shininess, 96.f);
  EXPECT_TRUE(full->transparent);

  auto plain = parseMaterial(R"({"color": [0.2, 0.4, 0.6]})", "plain.json", &assets, &error);
  ASSERT_TRUE(plain) << error;
  // Three numbers give the colour alone; alpha is filled in as 1.
  EXPECT_EQ(plain->color, Vec4(0.2f, 0.4f, 0.6f, 1.f));
  EXPECT_TRUE(plain->texture.empty());
  EXPECT_EQ(plain->mainTextureScale, Vec2(1.f));
  EXPECT_FALSE(plain->transparent);
}

TEST(MaterialFile, BadDataIsRefusedWithTheFileAndTheKey) {
  Assets assets(VL_TEST_ASSETS);
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"color": [1, 0]})", "color: expected [r, g, b] or [r, g, b, a]"},
      {R"({"color": "#12345"})", "color: expected \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\""},
      {R"({"texture": "../outside.png"})", "climbs out"},
      {R"({"texture": "textures/none.png"})", "there is no file textures/none.png"},
      {R"({"mainTextureOffset": [1, 2, 3]})", "mainTextureOffset: expected [x, y], got [1,2,3]"},
      {R"({"emissive": [-1, 0, 0]})", "emissive: expected [r, g, b], 0 or more"},
      {R"({"transparent": 1})", "transparent: expected true or false, got 1"},
      {R"({"roughness": 3})", "unknown key \"roughness\""},
      {R"({"specular": 1.5})", "specular: expected a number from 0 (matte) to 1 (a bright highlight), got 1.5"},
      {R"({"shininess": 0})", "shininess: expected a number from 1 (broad) to 512 (a pin-point highlight), got 0"},
      {R"([1, 2])", "a material file holds one JSON object"},
      {R"({"color": [1,)", "m.json:1:14: JSON syntax error"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so a message left by the row before cannot pass for this one.
    std::string error;
    EXPECT_FALSE(parseMaterial(c.text, "m.json", &assets, &error)) << c.text;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(error.rfind("m.json:", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(RenderAssets, MeshesAndMaterialsLoadFromTheAssetFolderWithoutGl) {
  RenderScene w;
  Asset<MeshAsset> ramp = w.load<MeshAsset>("meshes/wedge.obj");
  ASSERT_TRUE(ramp);
  // A base, a slope and a back of two triangles each, and two triangular sides.
  EXPECT_EQ(ramp->data.triangleCount(), 8u);
  // One position for each vertex, in a separate list.
  EXPECT_EQ(ramp->data.positions().size(), ramp->data.vertices.size());
  EXPECT_NEAR(ramp->data.bounds().max.y, 1.f, 1e-6f);

  Asset<MaterialAsset> lava = w.load<MaterialAsset>("materials/Lava.json");
  ASSERT_TRUE(lava);
  EXPECT_EQ(lava->def.texture, "textures/lava.png");
  EXPECT_GT(lava->def.emissive.x, 1.f) << "lava glows";

  std::string error;
  // A missing file gives an empty asset and fills in the error; nothing is thrown.
  EXPECT_FALSE(w.assets.load<MaterialAsset>("materials/Missing.json", error));
  EXPECT_EQ(error, "asset file \"materials/Missing.json\" does not exist");
}

TEST(MeshRenderer, EachRendererChangesOnlyItsOwnMaterialInstance) {
  RenderScene w;
  Asset<MaterialAsset> crate = w.load<MaterialAsset>("materials/Crate.json");
  // Copied by value before anything changes, so the checks at the end can tell whether the shared
  // asset was written to.
  const Vec4 crateColor = crate->def.color;
  MeshRenderer *a = nullptr, *b = nullptr;
  w.build("A", {}, {}, [&](Object& o) {
    a = o.addComponent<MeshRenderer>();
    a->material = crate;
  });
  w.build("B", {}, {}, [&](Object& o) {
    b = o.addComponent<MeshRenderer>();
    b->material = crate;
    // The renderer's colour is multiplied into the material's, channel by channel: 0.5 halves the
    // red and the ones leave the rest alone.
    b->color = {0.5f, 1.f, 1.f, 1.f};
  });
  EXPECT_EQ(a->materialInstance().color, crateColor);
  EXPECT_EQ(b->materialInstance().color, crateColor * Vec4(0.5f, 1.f, 1.f, 1.f)) << "the renderer's colour tints";
  EXPECT_EQ(b->materialInstance().texture, crate->def.texture);

  // After the build, setColor replaces the instance's colour outright instead of tinting it, so
  // getColor gives back exactly what was set. Each setter touches one renderer, and the other is
  // then checked for having kept its own colour or offset.
  a->setColor({0.f, 0.f, 1.f, 1.f});
  b->setMainTextureOffset({0.f, 0.25f});
  EXPECT_EQ(a->getColor(), (Color{0.f, 0.f, 1.f, 1.f}));
  EXPECT_EQ(b->materialInstance().color, crateColor * Vec4(0.5f, 1.f, 1.f, 1.f));
  EXPECT_EQ(a->mainTextureOffset(), Vec2(0.f));
  EXPECT_EQ(b->mainTextureOffset(), Vec2(0.f, 0.25f));
  EXPECT_EQ(crate->def.color, crateColor) << "the shared asset never changes";
  EXPECT_EQ(crate->def.mainTextureOffset, Vec2(0.f));
}

TEST(MeshRenderer, BuiltInShapesByNameAndAnUnknownNameDrawsABox) {
  const struct {
    const char* name;
    BuiltinMesh shape;
  } cases[] = {{"box", BuiltinMesh::Box},         {"plane", BuiltinMesh::Plane},       {"sphere", BuiltinMesh::Sphere},
               {"capsule", BuiltinMesh::Capsule}, {"cylinder", BuiltinMesh::Cylinder}, {"cube", BuiltinMesh::Box}};
  for (const auto& c : cases) {
    // A new scene for each row gives an empty log, so the warning from one name cannot be found
    // while checking another.
    RenderScene w;
    MeshRenderer* m = nullptr;
    w.build("Thing", {}, {}, [&](Object& o) {
      m = o.addComponent<MeshRenderer>();
      m->shape = c.name;
    });
    EXPECT_EQ(m->builtinShape(), c.shape) << c.name;
    // Only "cube" is unknown among the rows. The log must hold the warning for it and must not
    // hold it for the others, so a warning for a good name would fail too.
    const bool known = std::string(c.name) != "cube";
    EXPECT_EQ(w.log.contains("/Thing MeshRenderer.shape: \"cube\" is not a built-in shape (box, plane, sphere, "
                             "capsule, cylinder); drawing a box"),
              !known)
        << c.name;
  }
}

TEST(RenderSystem, TheDrawingCameraIsATaggedShownEnabledOneFirst) {
  RenderScene w;
  Camera *plain = nullptr, *main = nullptr;
  // The untagged camera is built first, so order alone would choose it; the tag has to outweigh
  // the order.
  w.build("Plain", {}, {}, [&](Object& o) { plain = o.addComponent<Camera>(); });
  Object* mainObject = w.build("Main", {}, {}, [&](Object& o) {
    o.setTag("MainCamera");
    main = o.addComponent<Camera>();
  });
  RenderSystem& rs = w.renderSystem();
  EXPECT_EQ(rs.drawingCamera(), main) << "the tagged camera, though it comes later";

  // No frame runs between these changes and the checks: a camera that is hidden or disabled drops
  // out at once.
  mainObject->setActive(false);
  EXPECT_EQ(rs.drawingCamera(), plain) << "a hidden camera draws nothing";
  plain->setEnabled(false);
  EXPECT_EQ(rs.drawingCamera(), nullptr) << "nor does a disabled one";

  plain->setEnabled(true);
  EXPECT_EQ(rs.drawingCamera(), plain);
  mainObject->setActive(true);
  // The tagged camera takes over again when the system looks next, within a few frames.
  int frames = 0;
  // The untagged camera can still draw, so the change back need not be immediate. The limit of 10
  // ends the loop if the switch never comes, and the check after it asks for 3 frames or fewer.
  while (rs.drawingCamera() != main && frames < 10) {
    w.scene.runFrame(0.1);
    ++frames;
  }
  EXPECT_EQ(rs.drawingCamera(), main);
  EXPECT_LE(frames, 3);

  Object* fpp = w.build("Eye", {}, {}, [&](Object& o) {
    o.setTag("fppCamera");
    o.addComponent<Camera>();
  });
  // With the main camera hidden, the choice is between the untagged camera and the new one, which
  // was built last and so can win only by its tag.
  mainObject->setActive(false);
  EXPECT_EQ(&rs.drawingCamera()->object(), fpp) << "\"fppCamera\" counts as much as \"MainCamera\"";
}

TEST(RenderSystem, AScenewithoutACameraIsSeenFromAboveAndBehindWhatItDraws) {
  RenderScene w;
  RenderSystem& rs = w.renderSystem();
  // Spread 40 units wide, 30 deep and at two heights, so a view placed for just one of the boxes
  // would miss others.
  const Vec3 places[] = {{-20, 0, 0}, {20, 0, 0}, {0, 0, 30}, {0, 4, 10}};
  for (Vec3 p : places) w.build("Box", p, {}, [](Object& o) { o.addComponent<MeshRenderer>(); });
  const CameraDef c = rs.view().frame.camera;
  // A camera looks along its own +Z, so turning that axis by the rotation gives the direction of
  // view. Behind therefore means a negative z, since the boxes start at z = 0.
  const Vec3 forward = c.rotation * Vec3(0, 0, 1);
  EXPECT_GT(c.position.y, 5.f) << "above";
  EXPECT_LT(c.position.z, 0.f) << "behind";
  EXPECT_LT(forward.y, 0.f) << "looking down at them";
  // Each box centre must lie in a cone round the view axis. For a field of view of 60 degrees the
  // half angle is 30, so the dot product of the two unit vectors must exceed 0.866.
  const float halfAngle = glm::radians(c.fieldOfView * 0.5f);
  for (Vec3 p : places) {
    const Vec3 to = glm::normalize(p - c.position);
    EXPECT_GT(glm::dot(to, forward), std::cos(halfAngle)) << "in view: " << p.x << ", " << p.z;
  }
}

TEST(RenderSystem, TheViewTakesTheCameraItsEffectsAndTheLight) {
  RenderScene w;
  RenderSystem& rs = w.renderSystem();
  // Taken before any camera exists, so its camera pointer is null and the frame holds the overview
  // camera instead.
  SceneView empty = rs.view();
  EXPECT_EQ(empty.camera, nullptr);
  EXPECT_TRUE(empty.frame.drawSky) << "no camera: the overview camera sees the sky too";
  EXPECT_FALSE(empty.postProcessing);

  PostProcessingEffect* post = nullptr;
  w.build("Camera", {1.f, 2.f, 3.f}, {10.f, 20.f, 0.f}, [&](Object& o) {
    auto* c = o.addComponent<Camera>();
    c->fieldOfView = 75.f;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 500.f;
    post = o.addComponent<PostProcessingEffect>();
    post->vignette = 0.5f;
    o.addComponent<DownsamplingEffect>();
  });
  SceneView v = rs.view();
  ASSERT_NE(v.camera, nullptr);
  expectNear(v.frame.camera.position, {1.f, 2.f, 3.f});
  // The angles go through a quaternion and back, which costs some precision, hence the wider
  // tolerance.
  expectNear(eulerFromQuat(v.frame.camera.rotation), {10.f, 20.f, 0.f}, 1e-3f);
  EXPECT_EQ(v.frame.camera.fieldOfView, 75.f);
  EXPECT_EQ(v.frame.camera.nearPlane, 0.1f);
  EXPECT_EQ(v.frame.camera.farPlane, 500.f);
  EXPECT_TRUE(v.frame.drawSky);
  EXPECT_TRUE(v.postProcessing);
  EXPECT_EQ(v.post.vignette, 0.5f);
  EXPECT_TRUE(v.downsampling);
  // No light: the default sun.
  expectNear(v.frame.light.direction, LightDef{}.direction);

  // The effect's enabled state is read each time a view is asked for, so no frame has to run in
  // between.
  post->setEnabled(false);
  EXPECT_FALSE(rs.view().postProcessing);

  // Light shines along its object's +Z. Pitching that axis by 90 degrees turns it from (0, 0, 1)
  // to (0, -1, 0).
  Object* sun = w.build("Sun", {}, {90.f, 0.f, 0.f}, [&](Object& o) {
    auto* l = o.addComponent<Light>();
    l->color = {1.f, 0.5f, 0.25f, 1.f};
    l->intensity = 2.f;
  });
  // The view is a copy of what the scene held when it was asked for, so it must be taken again to
  // see the new light.
  v = rs.view();
  // Pitched down 90°, the sun shines straight down.
  expectNear(v.frame.light.direction, {0.f, -1.f, 0.f});
  expectNear(v.frame.light.color, {1.f, 0.5f, 0.25f});
  EXPECT_EQ(v.frame.light.intensity, 2.f);
  // Hiding the only light brings back the default sun.
  sun->setActive(false);
  expectNear(rs.view().frame.light.direction, LightDef{}.direction);
}

TEST(RenderSystem, HeadlessNothingIsDrawn) {
  RenderScene w;
  w.build("Camera", {}, {}, [&](Object& o) { o.addComponent<Camera>(); });
  w.build("Box", {}, {}, [&](Object& o) { o.addComponent<MeshRenderer>(); });
  // Without a renderer the components still register: the one box is counted, while running a
  // frame leaves the drawn count at 0.
  ASSERT_EQ(w.renderSystem().renderer(), nullptr);
  EXPECT_EQ(w.renderSystem().rendererCount(), 1u);
  w.scene.runFrame(1.0 / 60);
  EXPECT_EQ(w.renderSystem().framesDrawn(), 0u);
}

TEST(DownsamplingEffect, SceneValuesAndSettersStayWithinRangeAndTheHeldValueIsIgnored) {
  RenderScene w;
  DownsamplingEffect* d = nullptr;
  w.build("Camera", {}, {}, [&](Object& o) {
    d = o.addComponent<DownsamplingEffect>();
    // Written straight to the fields, as scene data would be, so no setter limits them here. It
    // happens when the component wakes, after this callback has filled them in: 1.7 becomes 1 and
    // 0.05 becomes 0.1.
    d->movingRenderScale = 1.7f;
    d->stillRenderScale = 0.05f;
  });
  EXPECT_EQ(d->movingRenderScale, 1.f) << "a scene value is limited when the component wakes";
  EXPECT_EQ(d->stillRenderScale, 0.1f);

  EXPECT_TRUE(d->setStillRenderScale(0.4f));
  EXPECT_FALSE(d->setStillRenderScale(0.4f)) << "the value it holds";
  // Not a number is refused and the held 0.4 stays.
  EXPECT_FALSE(d->setStillRenderScale(std::nanf("")));
  EXPECT_EQ(d->stillRenderScale, 0.4f);
  EXPECT_TRUE(d->setMovingRenderScale(0.f));
  EXPECT_EQ(d->movingRenderScale, 0.1f);
  // The value is limited first and compared afterwards: 0.05 becomes 0.1, which the call before
  // already stored.
  EXPECT_FALSE(d->setMovingRenderScale(0.05f)) << "equal to the held value once limited";
}

TEST(Environment, TheFirstShownOneGivesTheSkyAndTheFog) {
  RenderScene w;
  SceneView none = w.renderSystem().view();
  EXPECT_FALSE(none.frame.fog.on) << "no environment: the default sky and no fog";

  Environment *dusk = nullptr, *noon = nullptr;
  w.build("Dusk", {}, {}, [&](Object& o) {
    dusk = o.addComponent<Environment>();
    dusk->horizon = {0.9f, 0.5f, 0.3f, 1.f};
    dusk->fogStart = 10;
    dusk->fogEnd = 60;
  });
  // Left at its defaults, so its horizon differs from Dusk's and shows which of the two the view
  // took. Dusk was built first and wins while it is enabled.
  w.build("Noon", {}, {}, [&](Object& o) { noon = o.addComponent<Environment>(); });
  SceneView v = w.renderSystem().view();
  EXPECT_EQ(v.frame.sky.horizon, Vec3(0.9f, 0.5f, 0.3f));
  EXPECT_TRUE(v.frame.fog.on);
  EXPECT_EQ(v.frame.fog.color, Vec3(0.9f, 0.5f, 0.3f)) << "the fog takes the horizon's colour by default";
  EXPECT_EQ(v.frame.fog.start, 10.f);
  EXPECT_EQ(v.frame.fog.end, 60.f);

  // A fog colour set by hand takes the place of the horizon's.
  dusk->fogColor = {0.1f, 0.1f, 0.2f, 1.f};
  EXPECT_EQ(w.renderSystem().view().frame.fog.color, Vec3(0.1f, 0.1f, 0.2f));
  // Start and end are both 10 now, which leaves no distance to fade over.
  dusk->fogEnd = 10;  // ends where it starts
  EXPECT_FALSE(w.renderSystem().view().frame.fog.on) << "a fog with no depth is off, never a wall";

  dusk->setEnabled(false);
  EXPECT_EQ(w.renderSystem().view().frame.sky.horizon, Vec3(0.70f, 0.82f, 0.93f)) << "the next one takes over";
  (void)noon;
}

}  // namespace
}  // namespace vl::test
