// Force fields: the magnet's pull by distance, and the water's lift and drag.

#include <gtest/gtest.h>

#include "ExpectVec.hpp"
#include "HazardWorld.hpp"
#include "hazards/Magnet.hpp"
#include "hazards/Water.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl::test {
namespace {

/// A 1 kg body with a small box, floating (no gravity) unless told otherwise.
Rigidbody* body(HazardWorld& w, Vec3 at, bool gravity = false, int boxes = 1) {
  Scene& s = *w.scene;
  s.beginBuild();
  Object* o = s.createObject("Crate");
  o->setPosition(at);
  Rigidbody* b = o->addComponent<Rigidbody>();
  b->useGravity = gravity;
  for (int i = 0; i < boxes; ++i) o->addComponent<BoxCollider>()->size = Vec3(0.2f);
  s.endBuild({o});
  return b;
}

TEST(MagnetTest, PullsBodiesBetweenItsRadiiTowardItsCentre) {
  struct Case {
    const char* name;
    Vec3 at;
    bool attract;
    int boxes;
    float pull;  // speed gained toward the magnet in one 0.02 s step
  };
  // 15 N on 1 kg for 0.02 s: 0.3 m/s per collider.
  const Case cases[] = {
      {"exactly at the inner radius", {2, 0, 0}, true, 1, 0},
      {"just beyond it", {2.01f, 0, 0}, true, 1, 0.3f},
      {"inside the inner radius", {0, 1, 0}, true, 1, 0},
      {"near the outer radius", {0, 0, -4.8f}, true, 1, 0.3f},
      {"beyond the outer radius", {0, 5.3f, 0}, true, 1, 0},
      {"two colliders: pulled twice", {3, 0, 0}, true, 2, 0.6f},
      {"attract off", {3, 0, 0}, false, 1, 0},
  };
  for (const Case& c : cases) {
    HazardWorld w;
    w.add<Magnet>("Magnet", {0, 0, 0}, [&](Magnet& m) { m.attract = c.attract; });
    Rigidbody* b = body(w, c.at, false, c.boxes);
    w.frames(2);  // the first frame's pull moves it in the second frame's step
    const Vec3 toMagnet = glm::normalize(-c.at);
    const Vec3 v = b->velocity();
    EXPECT_NEAR(glm::dot(v, toMagnet), c.pull, 1e-3f) << c.name;
    EXPECT_NEAR(glm::length(v - toMagnet * glm::dot(v, toMagnet)), 0, 1e-4f) << c.name << ": straight at it";
  }
}

TEST(MagnetTest, AHeavierBodyIsPulledMoreSlowly) {
  HazardWorld w;
  w.add<Magnet>("Magnet", {0, 0, 0}, [](Magnet&) {});
  Rigidbody* light = body(w, {3, 0, 0});
  Rigidbody* heavy = body(w, {-3, 0, 0});
  heavy->mass = 3;
  heavy->setEnabled(false);
  heavy->setEnabled(true);  // made again with its mass
  w.frames(2);
  EXPECT_NEAR(light->velocity().x, -0.3f, 1e-3f);
  EXPECT_NEAR(heavy->velocity().x, 0.1f, 1e-3f);
}

struct Pool {
  HazardWorld w;
  Water* water = nullptr;

  /// A 10 × 10 × 10 pool (its volume is 10 × 7 × 10) with its centre at the origin.
  explicit Pool(Vec3 euler = {0, 0, 0}, bool sphere = false) {
    water = w.add<Water>("Water", {0, 0, 0}, [&](Water& wa) {
      Object& o = wa.object();
      o.setLocalScale(Vec3(10));
      o.setEulerAngles(euler);
      if (sphere) o.addComponent<SphereCollider>()->radius = 3;
      wa.size = {40, 40, 40};  // drawn in the editor only
    });
  }
};

TEST(WaterTest, MakesItselfABoxTriggerOfTheFixedSize) {
  Pool p({0, 0, 0}, true);
  p.w.frames(1);
  Object& o = p.water->object();
  EXPECT_EQ(o.getComponent<SphereCollider>(), nullptr) << "the sphere went";
  auto boxes = o.getComponents<BoxCollider>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0]->isTrigger);
  expectNear(boxes[0]->size, {1, 0.7f, 1}, 0);
  EXPECT_NEAR(p.water->pressure, 0.3f, 1e-6f);
  // Its size field does not change the volume: 4 up is outside, 3.4 down inside.
  Rigidbody* above = body(p.w, {0, 4, 0});
  Rigidbody* inside = body(p.w, {0, -3.4f, 0});
  p.w.frames(1);
  EXPECT_NEAR(above->velocity().y, 0, 1e-6f);
  EXPECT_NEAR(inside->velocity().y, 0.3f, 1e-4f);
}

TEST(WaterTest, EachStepInsidePushesUpAlongTheWatersOwnUpAxis) {
  for (float roll : {0.f, 90.f}) {
    Pool p({0, 0, roll});
    Rigidbody* b = body(p.w, {0, 0, 0});
    p.w.frames(1);
    const Vec3 up = p.water->object().up();
    EXPECT_NEAR(glm::dot(b->velocity(), up), 0.3f, 1e-4f) << "roll " << roll;
    // The next step's drag (1 / (1 + 1 × 0.02)) slows it before the next push.
    p.w.frames(1);
    EXPECT_NEAR(glm::dot(b->velocity(), up), 0.3f / 1.02f + 0.3f, 1e-4f) << "roll " << roll;
  }
}

TEST(WaterTest, CratesFloatUpAndLeaveWithTheDefaultDrags) {
  Pool p;
  Rigidbody* crate = body(p.w, {0, -2, 0}, true);
  crate->drag = 3;
  crate->setEnabled(false);
  crate->setEnabled(true);
  p.w.frames(1);
  EXPECT_EQ(crate->drag, 1) << "sluggish in the water";
  EXPECT_EQ(crate->angularDrag, 2);
  // 0.3 up a step against gravity's 0.196: it rises out of the pool.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 500; ++i) {
      p.w.frames(1);
      if (crate->object().position().y > 3.6f) return true;
    }
    return false;
  }()) << "floated up";
  EXPECT_EQ(crate->drag, 0);
  EXPECT_NEAR(crate->angularDrag, 0.05f, 1e-7f);
}

}  // namespace
}  // namespace vl::test
