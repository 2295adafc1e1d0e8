// The camera-shake package: it records the local position when enabled, and
// shakes within its amount while its duration runs down in scaled game time.

#include <gtest/gtest.h>

#include "RespawnRig.hpp"

namespace vl {
namespace {

struct ShakeWorld {
  test::GameWorld w;
  Object* camera = nullptr;
  CameraShake* shake = nullptr;
  static inline const Vec3 kRest{1, 2, 3};

  ShakeWorld() {
    test::registerRespawnTestTypes();
    w.scene->beginBuild();
    Object* head = w.scene->createObject("Head");
    head->setPosition({10, 0, 0});
    camera = w.scene->createObject("Camera", head);
    camera->setLocalPosition(kRest);
    shake = camera->addComponent<CameraShake>();
    w.scene->endBuild({head});
    w.frames(1);
  }
  float offset() const { return glm::length(camera->localPosition() - kRest); }
};

TEST(CameraShakeTest, ShakesWithinItsAmountUntilTheDurationRunsOut) {
  ShakeWorld s;
  EXPECT_EQ(s.shake->shakeAmount, 0.7f);
  EXPECT_EQ(s.shake->decreaseFactor, 1.f);
  s.shake->shakeDuration = 0.5f;
  s.shake->shakeAmount = 0.25f;
  s.shake->decreaseFactor = 2;  // 0.5 s of duration in 0.25 s
  float largest = 0;
  for (int i = 0; i < 12; ++i) {
    s.w.frames(1);
    EXPECT_LE(s.offset(), 0.25f + 1e-5f);
    largest = std::max(largest, s.offset());
  }
  EXPECT_GT(largest, 0.01f);
  EXPECT_GT(s.shake->shakeDuration, 0.f);
  s.w.frames(2);
  EXPECT_EQ(s.shake->shakeDuration, 0.f);
  EXPECT_EQ(s.camera->localPosition(), ShakeWorld::kRest);
}

TEST(CameraShakeTest, TimeScaleZeroHoldsTheDuration) {
  ShakeWorld s;
  s.shake->shakeDuration = 1;
  s.w.time().setTimeScale(0);
  s.w.frames(100);
  EXPECT_EQ(s.shake->shakeDuration, 1.f);
  s.w.time().setTimeScale(1);
  s.w.frames(10);
  EXPECT_NEAR(s.shake->shakeDuration, 0.8f, 1e-4f);
}

TEST(CameraShakeTest, EnablingRecordsThePositionAndResetReturnsToIt) {
  ShakeWorld s;
  s.shake->setEnabled(false);
  s.camera->setLocalPosition({0, 1.5f, 0});  // crouched while it was off
  s.shake->setEnabled(true);
  EXPECT_EQ(s.shake->originalPosition(), Vec3(0, 1.5f, 0));
  s.shake->shakeDuration = 5;
  s.w.frames(3);
  EXPECT_NE(s.camera->localPosition(), Vec3(0, 1.5f, 0));
  s.shake->ResetPosition();
  EXPECT_EQ(s.camera->localPosition(), Vec3(0, 1.5f, 0));
  s.shake->setEnabled(false);
  s.w.frames(3);  // off: the duration does not run and the camera stays
  EXPECT_EQ(s.camera->localPosition(), Vec3(0, 1.5f, 0));
  EXPECT_NEAR(s.shake->shakeDuration, 5.f - 3 * 0.02f, 1e-5f);
}

}  // namespace
}  // namespace vl
