// The first-person look: yaw and pitch from the look input, the pitch
// limits, the touch-look pad, and the field of view following forward input.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.hpp"

namespace vl::test {
namespace {

TEST(Pure_FPP_Camera, PitchStopsAtItsLimitsAndYawAddsUpUnwrapped) {
  PlayerRig rig;
  rig.look->HorizontalSensitivity = 1;
  rig.look->VerticalSensitivity = 1;
  rig.axis("Mouse Y", 50);  // looking up lowers the pitch angle
  rig.frames(3);
  EXPECT_FLOAT_EQ(rig.look->TheVerticalVector.x, -90);
  rig.axis("Mouse Y", -10);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.look->TheVerticalVector.x, -80);
  rig.axis("Mouse Y", -200);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.look->TheVerticalVector.x, 90);
  rig.axis("Mouse Y", 0);

  rig.axis("Mouse X", 90);
  rig.frame();
  EXPECT_NEAR(rig.player->forward().x, 1, 1e-5);
  rig.frames(7);
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 720);
  EXPECT_NEAR(std::fabs(glm::dot(rig.player->localRotation(), identityQuat())), 1, 1e-5);
  // The pitch object carries the pitch.
  EXPECT_NEAR(rig.cameraObject->localEulerAngles().x, 90, 1e-3);
}

TEST(Pure_FPP_Camera, TouchPadServesWhileTouchesAreTheInputOrInMobileMode) {
  PlayerRig rig;
  rig.look->HorizontalSensitivity = 0.5f;
  rig.look->VerticalSensitivity = 0.5f;
  rig.look->cameraTouchPad = rig.pad;
  rig.pad->setScriptDelta({10, 4});
  rig.axis("Mouse X", 2);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 1);  // the axis, pad ignored
  rig.look->isMobileMouse = true;
  rig.frame();
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 6);
  EXPECT_FLOAT_EQ(rig.look->TheVerticalVector.x, -2);

  // Without the scene's say-so: a device with a touch screen, then a mouse
  // movement, then a touch.
  rig.look->isMobileMouse = false;
  Input& in = rig.w.input();
  in.setTouchScreen(true);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 11) << "the pad on a touch screen";
  rig.w.beginInput();
  in.addMouseDelta(1, 0);
  rig.w.step();
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 12) << "the mouse once it is used";
  rig.w.beginInput();
  in.pointerDown(7, {1500, 500});
  rig.w.step();
  EXPECT_FLOAT_EQ(rig.look->TheHorizontalVector.y, 17) << "the pad again after a touch";
}

TEST(Pure_FPP_Camera, TheMouseTurnsAbout0_07DegreesAPixelAndNotWhileTimeStandsStill) {
  PlayerRig rig;
  rig.look->HorizontalSensitivity = 0.2f;  // the rig template's
  rig.look->VerticalSensitivity = 0.2f;
  auto moveMouse = [&](float dx, float dy) {
    rig.w.beginInput();
    rig.w.input().addMouseDelta(dx, dy);
    rig.w.step();
  };
  moveMouse(1000, -100);
  EXPECT_NEAR(rig.look->TheHorizontalVector.y, 70, 1e-3);
  EXPECT_NEAR(rig.look->TheVerticalVector.x, -7, 1e-3) << "the mouse moved up: the view looks up";

  rig.w.time().setTimeScale(0.f);  // as the pause menu does
  rig.look->isMobileMouse = true;
  rig.look->cameraTouchPad = rig.pad;
  rig.pad->setScriptDelta({40, 40});
  moveMouse(300, 300);
  EXPECT_NEAR(rig.look->TheHorizontalVector.y, 70, 1e-3);
  EXPECT_NEAR(rig.look->TheVerticalVector.x, -7, 1e-3);
  rig.w.time().setTimeScale(1.f);
  moveMouse(0, 0);
  EXPECT_NEAR(rig.look->TheHorizontalVector.y, 78, 1e-3) << "the pad turns again once time runs";
}

TEST(Pure_FPP_Camera, FieldOfViewEasesWithForwardInputOnly) {
  PlayerRig rig;
  rig.frames(2);
  ASSERT_FLOAT_EQ(rig.camera->fieldOfView, 60);
  rig.axis("Vertical", 1);
  ASSERT_TRUE(rig.until([&] { return rig.camera->fieldOfView > 60; }, 3));
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 70);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 75);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 77.5f);

  // Sideways only narrows it back; any forward input at all widens it.
  rig.axis("Vertical", 0);
  rig.axis("Horizontal", 1);
  rig.frames(30);
  EXPECT_NEAR(rig.camera->fieldOfView, 60, 1e-3);
  rig.axis("Vertical", 0.01f);
  rig.frames(2);
  EXPECT_GT(rig.camera->fieldOfView, 65);
}

TEST(Pure_FPP_Camera, Clamp0360MapsAnyAngleIntoOneTurn) {
  const std::pair<float, float> cases[] = {{370, 10}, {-10, 350}, {360, 0}, {0, 0}, {720, 0}, {-370, 350}, {45, 45}};
  for (auto [in, out] : cases) EXPECT_NEAR(Pure_FPP_Camera::Clamp0360(in), out, 1e-4) << in;
}

}  // namespace
}  // namespace vl::test
