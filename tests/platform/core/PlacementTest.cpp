/*
 * Checks how objects are placed in the scene tree, from single rotations up to chains of parents.
 * Angles are first tested alone, then local and world values are converted through a moved, turned
 * and scaled parent. A longer chain is changed step by step and compared with a recursive
 * calculation after each change, to catch world values that were kept too long. The last test
 * covers the list of watched objects that moved, which is emptied each time it is taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ExpectVec.hpp"
#include "TestWorld.hpp"

namespace vl {
namespace {

using test::expectNear;

TEST(Placement, EulerAnglesRoundTripInZThenXThenYOrder) {
  // The x angles stay short of 90 either way (350 is -10), since at exactly 90 the y and z turns
  // share an axis and can't be told apart when read back.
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
  // The local (0, 0, 1) is doubled to (0, 0, 2), turned by 90 about y to (2, 0, 0), then moved by
  // the parent's 10.
  expectNear(child->position(), {12, 0, 0});
  child->setPosition({10, 5, 0});
  // The way back: (0, 5, 0) from the parent, unchanged by a turn about y, halved by the scale.
  expectNear(child->localPosition(), {0, 2.5f, 0});
  expectNear(child->forward(), {1, 0, 0});

  // Re-parenting keeps the world placement by default.
  child->setParent(nullptr);
  expectNear(child->position(), {10, 5, 0});
  expectNear(child->lossyScale(), {2, 2, 2});
}

// The world placement worked out from scratch, the way the engine always
// has: the position through each parent's placement in turn.
struct Fresh {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Recurses up to the root, where local and world values are the same. Rotations multiply parent
// first and scales multiply per axis. The position goes through the parent's transformPoint, so it
// relies on the engine's placement of that parent.
Fresh fresh(const Object& o) {
  if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
  const Fresh above = fresh(*o.parent());
  return {o.parent()->transformPoint(o.localPosition()), glm::normalize(above.rotation * o.localRotation()),
          above.scale * o.localScale()};
}

TEST(Placement, KeptWorldPlacementsFollowEveryChangeUpTheChain) {
  test::TestWorld w;
  Object* root = w.scene.createObject("Root");
  Object* a = w.scene.createObject("A", root);
  Object* b = w.scene.createObject("B", a);
  Object* c = w.scene.createObject("C", b);
  Object* other = w.scene.createObject("Other");
  for (Object* o : {root, a, b, c, other}) {
    o->setLocalPosition({1, 2, 3});
    o->setLocalEulerAngles({10, 20, 30});
    o->setLocalScale({1.5f, 1, 0.5f});
  }
  // The changes run in this order on the same objects, each starting from what the last one left.
  // Moving other, for example, reaches b and c only because b was put under it just before.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"root's local position",
       [&] {
         root->setLocalPosition({4, -1, 2});
       }},
      {"a's local rotation",
       [&] {
         a->setLocalRotation(quatFromEuler({0, 45, 0}));
       }},
      {"b's local scale",
       [&] {
         b->setLocalScale({2, 3, 4});
       }},
      {"a's local euler angles",
       [&] {
         a->setLocalEulerAngles({5, 6, 7});
       }},
      {"root's world position",
       [&] {
         root->setPosition({-3, 0, 8});
       }},
      {"a's world rotation",
       [&] {
         a->setRotation(quatFromEuler({30, 0, 60}));
       }},
      {"b's euler angles",
       [&] {
         b->setEulerAngles({0, 0, 90});
       }},
      {"a turned about its own axis",
       [&] {
         a->rotate({0, 1, 0}, 25);
       }},
      {"root turned about the world's",
       [&] {
         root->rotate({1, 0, 0}, 15, true);
       }},
      {"b moved under other, world kept", [&] { b->setParent(other); }},
      {"other moved",
       [&] {
         other->setLocalPosition({9, 9, 9});
       }},
      {"b back under a, local kept", [&] { b->setParent(a, false); }},
      {"c to the root", [&] { c->setParent(nullptr); }},
      {"c under root again", [&] { c->setParent(root); }},
      {"root moved",
       [&] {
         root->setLocalScale({0.5f, 0.5f, 0.5f});
       }},
  };
  for (const auto& [what, change] : changes) {
    // Read first, so that each change has to reach a placement already worked out.
    for (Object* o : {root, a, b, c, other}) (void)o->position();
    change();
    for (Object* o : {root, a, b, c, other}) {
      const Fresh f = fresh(*o);
      // Compared exactly, without a tolerance, so fresh() has to do the same float operations in
      // the same order as the engine.
      EXPECT_EQ(o->position(), f.position) << what << ": " << o->name();
      EXPECT_EQ(o->rotation(), f.rotation) << what << ": " << o->name();
      EXPECT_EQ(o->lossyScale(), f.scale) << what << ": " << o->name();
    }
  }
}

TEST(Placement, WatchedObjectsAreListedOnceWhenTheyOrAParentMove) {
  test::TestWorld w;
  Object* root = w.scene.createObject("Root");
  Object* body = w.scene.createObject("Body", root);
  Object* part = w.scene.createObject("Part", body);
  Object* prop = w.scene.createObject("Prop", root);  // not watched
  body->watchPlacement(true);
  part->watchPlacement(true);
  std::vector<Object*> moved;
  w.scene.takeMoved(moved);
  EXPECT_EQ(moved, (std::vector<Object*>{body, part})) << "new objects have not been placed yet";
  // The vector still holds the last result, so taking the list must also clear what was passed in.
  w.scene.takeMoved(moved);
  EXPECT_TRUE(moved.empty());

  root->setLocalPosition({1, 0, 0});
  root->setLocalPosition({2, 0, 0});
  part->setLocalPosition({0, 1, 0});
  prop->setLocalPosition({0, 0, 1});
  w.scene.takeMoved(moved);
  // Body and part are each listed once, though root moved twice and part also moved by itself.
  // Prop moved too but isn't watched.
  EXPECT_EQ(moved, (std::vector<Object*>{body, part}));

  part->setLocalPosition({0, 2, 0});
  w.scene.takeMoved(moved);
  EXPECT_EQ(moved, (std::vector<Object*>{part})) << "a child's move leaves the parent be";

  // Re-parenting moves the object; an object read in between is listed still.
  part->setParent(prop);
  (void)part->position();
  prop->setLocalPosition({3, 3, 3});
  w.scene.takeMoved(moved);
  EXPECT_EQ(moved, (std::vector<Object*>{part}));

  // A destroyed object leaves the list; one no longer watched is not listed.
  root->setLocalPosition({5, 0, 0});
  // Part is now a child of prop and goes with it. Root's move had just put part in line to be
  // listed, so that entry has to go too, or the list would hand out a dangling pointer.
  w.scene.destroyImmediate(prop);
  body->watchPlacement(false);
  root->setLocalPosition({6, 0, 0});
  w.scene.takeMoved(moved);
  // Body is here for root's move to 5, made while it was still watched: ending the watch keeps an
  // entry already listed, and the later move to 6 adds none.
  EXPECT_EQ(moved, (std::vector<Object*>{body}));
  root->setLocalPosition({7, 0, 0});
  w.scene.takeMoved(moved);
  EXPECT_TRUE(moved.empty());
}

}  // namespace
}  // namespace vl
