#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/mesh/MeshAsset.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/physics3d/Physics3DComponents.hpp"
#include "platform/physics3d/PhysicsSystem.hpp"
#include "platform/physics3d/Rigidbody.hpp"

namespace vl {
namespace {

// Counts the reports its object gets, by phase, with the other object's tag.
class Reports : public Component {
 public:
  int enters = 0, stays = 0, exits = 0, hits = 0;
  std::string lastTag;
  Component* lastHit = nullptr;
  void onTriggerEnter(Component& o) override {
    ++enters;
    lastTag = o.object().tag();
  }
  void onTriggerStay(Component&) override { ++stays; }
  void onTriggerExit(Component&) override { ++exits; }
  void onCapsuleHit(const CapsuleHitInfo& hit) override {
    ++hits;
    lastHit = hit.collider;
  }
};

// Walks its capsule along +x every fixed step, pressed down like the player.
class Walker : public Component {
 public:
  Vec3 velocity{5, 0, 0};
  void fixedUpdate() override {
    getComponent<CharacterController>()->move((velocity + Vec3(0, -1, 0)) * time().fixedDeltaTime());
  }
};

struct Registered {
  Registered() {
    registerPhysics3DComponents();
    TypeRegistry::instance().add<Reports>("PhysicsTestReports");
    TypeRegistry::instance().add<Walker>("PhysicsTestWalker");
  }
} registered;

struct World : ::testing::Test {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Physics"};
  World() { log.setEcho(false); }

  Object* box(const std::string& name, Vec3 pos, Vec3 size, const std::string& tag = "ground", bool trigger = false) {
    Object* o = scene.createObject(name);
    o->setTag(tag);
    o->setPosition(pos);
    // Set after the collider exists, as code at run time does: it is rebuilt.
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  Object* player(Vec3 pos) {
    scene.beginBuild();
    Object* o = scene.createObject("Player");
    o->setTag("Player");
    o->setPosition(pos);
    o->addComponent<CharacterController>();
    o->addComponent<Reports>();
    scene.endBuild({o});
    return o;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) scene.runFrame(0.02);
  }
};

TEST_F(World, CapsuleWalkingThroughAVolumeReportsToBothObjects) {
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  Object* volume = box("Checkpoint", {5, 1, 0}, {1, 2, 4}, "Untagged", true);
  auto* volumeReports = volume->addComponent<Reports>();
  Object* p = player({0, 1.1f, 0});
  p->addComponent<Walker>();
  steps(150);  // 15 units along x: through the volume and out
  auto* playerReports = p->getComponent<Reports>();
  EXPECT_EQ(volumeReports->enters, 1);
  EXPECT_EQ(volumeReports->exits, 1);
  EXPECT_GT(volumeReports->stays, 5);
  EXPECT_EQ(volumeReports->lastTag, "Player");
  EXPECT_EQ(playerReports->enters, 1);
  EXPECT_EQ(playerReports->exits, 1);
  EXPECT_GT(playerReports->hits, 0);  // the floor, touched on every move
  EXPECT_TRUE(p->getComponent<CharacterController>()->isGrounded());
  EXPECT_NEAR(p->position().x, 15, 0.1);
}

TEST_F(World, HidingOrDestroyingAColliderInsideAVolumeReportsItsExit) {
  Object* volume = box("Trap", {0, 0, 0}, {4, 4, 4}, "Untagged", true);
  auto* reports = volume->addComponent<Reports>();
  Object* a = scene.createObject("A");
  a->addComponent<Rigidbody>()->isKinematic = true;
  a->addComponent<SphereCollider>();
  Object* b = scene.createObject("B");
  b->addComponent<Rigidbody>()->isKinematic = true;
  b->addComponent<SphereCollider>();
  steps(2);
  EXPECT_EQ(reports->enters, 2);
  a->setActive(false);
  EXPECT_EQ(reports->exits, 1);
  scene.destroy(b);
  steps(3);
  EXPECT_EQ(reports->exits, 2);
  EXPECT_EQ(reports->enters, 2);
}

TEST_F(World, DynamicBodiesFallWriteBackAndArePushedThroughCapsuleHits) {
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  Object* crate = scene.createObject("Crate");
  crate->setPosition({0, 3, 0});
  crate->addComponent<BoxCollider>();
  auto* body = crate->addComponent<Rigidbody>();
  steps(100);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  body->setVelocity({2, 0, 0});
  steps(1);
  EXPECT_GT(crate->position().x, 0.01f);

  // The capsule walks into the crate: it hears of the crate's collider.
  Object* p = player({-3, 1.1f, 0});
  p->addComponent<Walker>();
  steps(40);
  EXPECT_EQ(p->getComponent<Reports>()->lastHit != nullptr, true);
}

TEST_F(World, BodiesAndCapsulesAreDrawnBetweenTheirSteps) {
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  Object* crate = scene.createObject("Crate");
  crate->setPosition({0, 5, 0});
  crate->addComponent<BoxCollider>();
  crate->addComponent<Rigidbody>();
  Object* p = player({-3, 1.1f, 0});
  p->addComponent<Walker>();
  EXPECT_EQ(scene.interpolation().trackedCount(), 2u) << "the body and the capsule";
  for (int i = 0; i < 30; ++i) scene.runFrame(1.0 / 144);
  const float alpha = time.stepFraction();
  ASSERT_GT(alpha, 0.05f);
  ASSERT_LT(alpha, 0.95f);
  const Vec3 crateDrawn = scene.interpolation().drawnPose(*crate, alpha).position;
  EXPECT_GT(crateDrawn.y, crate->position().y) << "a falling crate is drawn a part of a step behind";
  const Vec3 walkerDrawn = scene.interpolation().drawnPose(*p, alpha).position;
  EXPECT_LT(walkerDrawn.x, p->position().x);
  EXPECT_GT(walkerDrawn.x, p->position().x - 5 * 0.02f);
  scene.destroy(crate);
  steps(1);
  EXPECT_EQ(scene.interpolation().trackedCount(), 1u);
}

TEST_F(World, PlatformsMovedByCodeCarryTheCapsuleAndRaysFindColliders) {
  Object* platform = box("Platform", {0, -0.5f, 0}, {6, 1, 6});
  Object* p = player({0, 1.1f, 0});
  auto* walker = p->addComponent<Walker>();
  walker->velocity = Vec3(0);
  steps(10);  // settle on the platform
  for (int i = 0; i < 100; ++i) {
    platform->setPosition(platform->position() + Vec3(0.05f, 0, 0));  // 2.5 units/s
    steps(1);
  }
  EXPECT_NEAR(p->position().x, platform->position().x, 0.06f);
  EXPECT_TRUE(p->getComponent<CharacterController>()->isGrounded());

  box("Volume", {0, 5, 0}, {2, 2, 2}, "Untagged", true);
  auto& physics = scene.system<PhysicsSystem>();
  auto hit = physics.raycast({p->position().x, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Player");  // the volume is not seen by default
  EXPECT_EQ(physics.overlapSphere(p->position(), 0.1f).size(), 1u);
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

TEST_F(World, TheCapsuleFollowsAParentThatCarriesItOnceNotTwice) {
  Object* platform = box("Platform", {0, -0.5f, 0}, {6, 1, 6});
  Object* p = player({1, 1.1f, 0});
  auto* walker = p->addComponent<Walker>();
  walker->velocity = Vec3(0);
  steps(10);
  p->setParent(platform);  // as a riding platform does with the player's rig
  const Vec3 onPlatform = platform->inverseTransformPoint(p->position());
  const PhysicsWorld& world = scene.system<PhysicsSystem>().world();
  const ColliderId capsule = p->getComponent<CharacterController>()->colliderId();
  for (int i = 0; i < 100; ++i) {
    // Moved and turned by code between steps: the parent carries the object,
    // the ground would carry the capsule too.
    platform->setPosition(platform->position() + Vec3(0.05f, 0.01f, 0));
    platform->rotate({0, 1, 0}, 1.5f);
    steps(1);
    ASSERT_LT(glm::length(platform->inverseTransformPoint(p->position()) - onPlatform), 2e-3f) << "step " << i;
  }
  // A capsule that is not moved at all still goes where its object is carried.
  walker->setEnabled(false);
  platform->setPosition(platform->position() + Vec3(0, 0, 2));
  scene.system<PhysicsSystem>().syncTransforms();
  const Vec3 there = world.colliderPlacement(capsule).position;
  EXPECT_NEAR(glm::length(there - p->position()), 0, 1e-4f);
}

TEST_F(World, AMeshColliderStopsRaysAndCarriesTheCapsuleLikeItsModel) {
  assets.setRoot(VL_TEST_ASSETS);
  registerMeshAssets(assets);
  std::string error;
  Asset<MeshAsset> wedge = assets.load<MeshAsset>("meshes/wedge.obj", error);
  ASSERT_TRUE(wedge) << error;
  scene.beginBuild();
  Object* ramp = scene.createObject("Ramp");
  ramp->setLocalScale({4, 4, 4});
  ramp->addComponent<MeshCollider>()->mesh = wedge;
  scene.endBuild({ramp});
  auto hit = scene.system<PhysicsSystem>().raycast({0, 100, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Ramp");
  // Halfway up the 4-unit ramp's slope.
  EXPECT_NEAR(hit->point.y, 2.f, 0.01f);
  EXPECT_NEAR(hit->normal.z, -0.7071f, 0.01f);
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// Code (or an animation) may give a shape no size after the scene loader
// checked the file: the component logs it and stays off; nothing aborts.
TEST_F(World, ShapesAndCapsulesGivenNoSizeByCodeStayOffAndSayWhy) {
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  Object* flat = box("Flat", {3, 1, 0}, {0, 1, 1});
  Object* ball = scene.createObject("Ball");
  auto* sphere = ball->addComponent<SphereCollider>();
  ball->addComponent<Rigidbody>()->drag = -1;
  steps(2);
  EXPECT_TRUE(log.contains("/Flat BoxCollider: its size must be above 0; the collider stays off"));
  auto hit = scene.system<PhysicsSystem>().raycast({3, 5, 0}, {0, -1, 0}, 10.f);
  ASSERT_TRUE(hit);
  EXPECT_NE(&hit->collider->object(), flat) << "the ray passes where the flat box would be";
  sphere->radius = 0;  // as an animation would
  ball->getComponent<Rigidbody>()->setDrag(-2);
  steps(2);
  EXPECT_TRUE(log.contains("/Ball SphereCollider: its size must be above 0; the collider stays off"));

  scene.beginBuild();
  Object* p = scene.createObject("Flatman");
  p->setPosition({0, 1.1f, 0});
  p->addComponent<CharacterController>()->height = 0;
  scene.endBuild({p});
  auto* flatman = p->getComponent<CharacterController>();
  EXPECT_TRUE(
      log.contains("/Flatman CharacterController: its height and radius must be above 0; the capsule stays off"));
  EXPECT_EQ(flatman->move({1, 0, 0}), CollisionFlags::None);

  auto* walker = player({0, 1.1f, 5})->getComponent<CharacterController>();
  walker->setHeight(0);
  walker->setHeight(-1);
  steps(2);
  EXPECT_EQ(log.count("/Player CharacterController.height: must be above 0; it keeps the height it has"), 2);
  EXPECT_FLOAT_EQ(walker->currentHeight(), 2.f);
  walker->height = 0;  // written straight into the field: the capsule keeps its height
  steps(2);
  EXPECT_FLOAT_EQ(walker->currentHeight(), 2.f);

  // Numbers worked out from scene values that overflowed are dropped.
  const float inf = std::numeric_limits<float>::infinity();
  auto* body = ball->getComponent<Rigidbody>();
  body->addForce({inf, 0, 0});
  body->setVelocity({0, -inf, 0});
  EXPECT_EQ(walker->move({inf, 0, 0}), CollisionFlags::None);
  steps(2);
  EXPECT_TRUE(finite(ball->position()));
  EXPECT_TRUE(finite(walker->object().position()));

  EXPECT_TRUE(scene.system<PhysicsSystem>().overlapSphere({0, 0, 0}, -1.f).empty());
  EXPECT_FALSE(scene.system<PhysicsSystem>().raycast({0, 5, 0}, {0, 0, 0}, 10.f));
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// Colliders and bodies are synced only when their object (or a parent)
// moved; these are the moves that must still reach the world.
TEST_F(World, MovesThroughParentsReachStaticCollidersAndSleepingBodies) {
  auto& physics = scene.system<PhysicsSystem>();
  auto rayDown = [&](float x) {
    auto hit = physics.raycast({x, 10, 0}, {0, -1, 0});
    return hit ? hit->collider->object().name() : std::string("nothing");
  };
  Object* level = scene.createObject("Level");
  Object* room = scene.createObject("Room", level);
  Object* shelf = box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
  shelf->setParent(room);
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  Object* crate = scene.createObject("Crate");
  crate->setPosition({0, 1.6f, 0});
  crate->addComponent<BoxCollider>();
  crate->addComponent<Rigidbody>();
  steps(200);
  const PhysicsWorld& world = physics.world();
  const BodyId body = crate->getComponent<Rigidbody>()->id();
  ASSERT_TRUE(world.isSleeping(body)) << "the crate rests on the shelf";
  const Vec3 resting = crate->position();

  // Asleep through many steps, it stays exactly where it rests.
  steps(20);
  EXPECT_EQ(crate->position(), resting);
  EXPECT_EQ(rayDown(0), "Crate");

  // The grandparent moves the shelf away: rays find it there, and the crate
  // wakes and falls to the floor.
  level->setPosition({10, 0, 0});
  steps(1);
  EXPECT_EQ(rayDown(10), "Shelf");
  steps(100);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(crate->position().x, 0, 0.05f);

  // The shelf re-parented under a moved object follows it.
  Object* cart = scene.createObject("Cart");
  cart->setPosition({-10, 0, 0});
  shelf->setParent(cart, false);
  steps(1);
  EXPECT_EQ(rayDown(-10), "Shelf");
  EXPECT_EQ(rayDown(10), "Floor");

  // A sleeping crate put somewhere by code goes there and stays.
  steps(200);
  ASSERT_TRUE(world.isSleeping(body));
  crate->setPosition({5, 0.5f, 5});
  steps(5);
  EXPECT_NEAR(crate->position().x, 5, 1e-3f);
  EXPECT_NEAR(crate->position().z, 5, 1e-3f);
}

}  // namespace
}  // namespace vl
