#include <gtest/gtest.h>

#include "ExpectVec.hpp"
#include "TestWorld.hpp"

namespace vl {
namespace {

using test::expectNear;

TEST(Placement, EulerAnglesRoundTripInZThenXThenYOrder) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90.5f, 1}, {45, 270, 180}, {0, 359, 0}, {89, 10, 0}};
  for (Vec3 e : cases) expectNear(eulerFromQuat(quatFromEuler(e)), e, 2e-3f);
  // Negative angles read back in 0…360.
  expectNear(eulerFromQuat(quatFromEuler({-10, -90, 0})), {350, 270, 0}, 2e-3f);
  // z is applied first, then x, then y: the forward axis after (x=90, y=90) points down… then turned.
  Quat q = quatFromEuler({90, 0, 0});
  expectNear(q * Vec3(0, 0, 1), {0, -1, 0});
  q = quatFromEuler({0, 90, 0});
  expectNear(q * Vec3(0, 0, 1), {1, 0, 0});
  q = quatFromEuler({0, 0, 90});
  expectNear(q * Vec3(1, 0, 0), {0, 1, 0});
}

TEST(Placement, WorldAndLocalFollowTheParent) {
  test::TestWorld w;
  Object* parent = w.scene.createObject("P");
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  parent->setLocalScale({2, 2, 2});
  Object* child = w.scene.createObject("C", parent);
  child->setLocalPosition({0, 0, 1});
  expectNear(child->position(), {12, 0, 0});
  child->setPosition({10, 5, 0});
  expectNear(child->localPosition(), {0, 2.5f, 0});
  expectNear(child->forward(), {1, 0, 0});

  // Re-parenting keeps the world placement by default.
  child->setParent(nullptr);
  expectNear(child->position(), {10, 5, 0});
  expectNear(child->lossyScale(), {2, 2, 2});
}

}  // namespace
}  // namespace vl
