// Drawing between the physics steps: an object that moves on fixed steps is
// drawn blended between its last two stepped poses, children and cameras with
// it, while the game reads the stepped pose; what moved outside the steps is
// drawn where it is.

#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/core/Registry.hpp"

namespace vl {
namespace {

// Moves its object 0.1 along x and turns it 9° about y at each fixed step.
class Stepper : public Component {
 public:
  void fixedUpdate() override {
    object().setPosition(object().position() + Vec3(0.1f, 0, 0));
    object().rotate({0, 1, 0}, 9);
  }
  static void reflect(TypeBuilder<Stepper>&) {}
};

struct Registered {
  Registered() { TypeRegistry::instance().add<Stepper>("Stepper"); }
} registered;

Vec3 translation(const Mat4& m) { return Vec3(m[3]); }

TEST(StepInterpolation, DrawsBetweenTheLastTwoStepsWhileTheGameReadsTheSteppedPose) {
  test::TestWorld w;
  StepInterpolation& blend = w.scene.interpolation();
  Object* body = w.scene.createObject("Body");
  body->addComponent<Stepper>();
  Object* camera = w.scene.createObject("Camera", body);
  camera->setLocalPosition({0, 1, 0});
  blend.track(*body);

  // 120 frames a second, 50 steps: the fraction into the next step grows by
  // 0.4167 a frame, and a step comes every 2.4 frames.
  const double dt = 1.0 / 120;
  w.frames(3, dt);
  for (int f = 0; f < 12; ++f) {
    w.frames(1, dt);
    const float alpha = w.time.stepFraction();
    const float stepped = body->position().x;
    SCOPED_TRACE(testing::Message() << "frame " << f << ", fraction " << alpha);
    EXPECT_NEAR(std::fmod(stepped + 1e-4f, 0.1f), 0, 2e-4f) << "the game reads whole steps";
    const float drawn = translation(blend.drawnMatrix(*body, alpha)).x;
    EXPECT_NEAR(drawn, stepped - 0.1f + 0.1f * alpha, 1e-5f);
    const DrawnPose cam = blend.drawnPose(*camera, alpha);
    EXPECT_NEAR(cam.position.x, drawn, 1e-5f) << "the camera follows the body as drawn";
    EXPECT_NEAR(cam.position.y, 1, 1e-5f);
    const float yawDrawn = glm::degrees(glm::angle(cam.rotation * glm::inverse(body->rotation())));
    EXPECT_NEAR(yawDrawn, 9 * (1 - alpha), 1e-2f) << "turned back by the part of the step not yet reached";
  }

  // A move between the steps (a respawn) is drawn where it is, at once; so
  // is a turn made every frame (the look), while the position still blends.
  body->setPosition({50, 0, 0});
  EXPECT_NEAR(translation(blend.drawnMatrix(*body, 0.5f)).x, 50, 1e-5f);
  w.frames(3, dt);
  body->setRotation(quatFromEuler({0, 30, 0}));
  const float alpha = w.time.stepFraction();
  const DrawnPose pose = blend.drawnPose(*body, alpha);
  EXPECT_NEAR(pose.position.x, body->position().x - 0.1f + 0.1f * alpha, 1e-5f);
  EXPECT_NEAR(glm::dot(pose.rotation, body->rotation()), 1, 1e-6f);

  blend.enabled = false;
  EXPECT_EQ(blend.drawnMatrix(*body, alpha), body->localToWorld());
  blend.enabled = true;
  blend.untrack(*body);
  EXPECT_EQ(blend.trackedCount(), 0u);
  EXPECT_EQ(blend.drawnMatrix(*camera, alpha), camera->localToWorld()) << "untracked: drawn as it is";
}

}  // namespace
}  // namespace vl
