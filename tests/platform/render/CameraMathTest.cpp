#include <gtest/gtest.h>

#include "platform/render/CameraMath.hpp"
#include "platform/render/Frustum.hpp"

namespace vl {
namespace {

Vec3 toNdc(const Mat4& m, Vec3 p) {
  Vec4 c = m * Vec4(p, 1.f);
  return Vec3(c) / c.w;
}

// The engine's world is left-handed: a camera looks along its +Z, and +X is
// on the right of the picture.
TEST(Camera, LooksAlongPlusZWithPlusXOnTheRight) {
  CameraDef cam{.position = {1, 2, 3}};
  Mat4 vp = projectionMatrix(cam, 16.f / 9.f) * viewMatrix(cam);
  Vec3 ahead = toNdc(vp, cam.position + Vec3(0, 0, 10));
  EXPECT_NEAR(ahead.x, 0.f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.f, 1e-5f);
  EXPECT_GT(ahead.z, -1.f);
  EXPECT_LT(ahead.z, 1.f);
  EXPECT_GT(toNdc(vp, cam.position + Vec3(1, 0, 10)).x, 0.f);
  EXPECT_GT(toNdc(vp, cam.position + Vec3(0, 1, 10)).y, 0.f);
  EXPECT_LT((vp * Vec4(cam.position - Vec3(0, 0, 10), 1.f)).w, 0.f);

  // A yaw of 90 degrees turns the view to +X; a pitch of 30 looks down.
  CameraDef turned{.rotation = quatFromEuler({0, 90, 0})};
  Vec3 p = toNdc(projectionMatrix(turned, 1.f) * viewMatrix(turned), Vec3(10, 0, 0));
  EXPECT_NEAR(p.x, 0.f, 1e-5f);
  EXPECT_NEAR(p.y, 0.f, 1e-5f);
  CameraDef down{.rotation = quatFromEuler({30, 0, 0})};
  EXPECT_LT(cameraForward(down).y, -0.49f);
}

TEST(Camera, FieldOfViewIsVerticalDegrees) {
  CameraDef cam{.fieldOfView = 90.f};
  Mat4 vp = projectionMatrix(cam, 2.f) * viewMatrix(cam);
  // At 45 degrees up a point sits on the top edge, whatever the aspect.
  EXPECT_NEAR(toNdc(vp, Vec3(0, 5, 5)).y, 1.f, 1e-5f);
  EXPECT_NEAR(toNdc(vp, Vec3(10, 0, 5)).x, 1.f, 1e-5f);
}

// Everything the camera sees within the shadow distance must be inside the
// shadow map, for any way the camera and the light point.
TEST(Camera, ShadowMapCoversTheViewUpToTheShadowDistance) {
  struct Case {
    Vec3 euler;
    Vec3 light;
  } cases[] = {{{0, 0, 0}, {-0.35f, -1, 0.45f}},
               {{20, 135, 0}, {1, -1, 0}},
               {{-60, 270, 0}, {0, -1, 0}},
               {{80, 10, 5}, {0.2f, -0.3f, 1}}};
  for (const Case& c : cases) {
    CameraDef cam{.position = {5, 3, -7}, .rotation = quatFromEuler(c.euler), .fieldOfView = 70.f};
    const float aspect = 16.f / 9.f, distance = 40.f;
    Frustum shadow = Frustum::fromMatrix(shadowViewProjection(cam, aspect, c.light, distance, 2048));
    Mat4 inverse = glm::inverse(projectionMatrix(cam, aspect) * viewMatrix(cam));
    for (float x : {-1.f, 1.f}) {
      for (float y : {-1.f, 1.f}) {
        Vec4 nearP = inverse * Vec4(x, y, -1, 1), farP = inverse * Vec4(x, y, 1, 1);
        Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
        Vec3 dir = glm::normalize(b - a);
        // The corner of the view at the shadow distance along the view axis.
        float along = distance / glm::dot(dir, cameraForward(cam));
        EXPECT_TRUE(shadow.contains(a)) << c.euler.x << "," << c.euler.y;
        EXPECT_TRUE(shadow.contains(cam.position + dir * along * 0.999f)) << c.euler.x << "," << c.euler.y;
      }
    }
    // Casters up towards the light, outside the view, still land in the map.
    Vec3 l = glm::normalize(c.light);
    EXPECT_TRUE(shadow.contains(cam.position + cameraForward(cam) * 5.f - l * 30.f));
  }
}

TEST(Camera, ShadowMapMovesInWholeTexels) {
  CameraDef a{.position = {0, 2, 0}};
  float texel = 0.f;
  Mat4 m0 = shadowViewProjection(a, 1.f, {0, -1, 0.5f}, 40.f, 1024, 100.f, &texel);
  ASSERT_GT(texel, 0.f);
  // A small step moves the covered area by zero or one whole texel, never by
  // a fraction; fractions make shadow edges crawl.
  for (float step : {0.1f, 0.37f, 1.3f}) {
    CameraDef b = a;
    b.position.x += step * texel;
    Mat4 m1 = shadowViewProjection(b, 1.f, {0, -1, 0.5f}, 40.f, 1024);
    float shiftTexels = (m1[3][0] - m0[3][0]) / (2.f / 1024.f);
    EXPECT_NEAR(shiftTexels, std::round(shiftTexels), 1e-2f) << step;
  }
}

}  // namespace
}  // namespace vl
