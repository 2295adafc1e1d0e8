// Riding platforms: the player's container becomes a child of a platform
// while the player is in its volume, and the character capsule rides it, on
// a patrol, a turntable and a fast lift, without sliding, lagging or falling
// through; leaving frees the container where it is.

#include <gtest/gtest.h>

#include <algorithm>

#include "ExpectVec.hpp"
#include "PlayerRig.hpp"
#include "hazards/LerpTransformObject.hpp"
#include "hazards/PlatformAttach.hpp"
#include "hazards/Rotator.hpp"
#include "hazards/WaypointController.hpp"

namespace vl::test {
namespace {

constexpr float kTop = 3;  // the platform's upper surface

struct Ride {
  PlayerRig rig;
  Object* platform = nullptr;

  /// A 6 × 0.5 × 6 platform whose top is at kTop, with a volume over it; the
  /// player stands on it, off its centre.
  template <class Motion>
  explicit Ride(Motion&& motion) : rig(RigOptions{.start = {1.5f, kTop + 1.1f, 1}}) {
    Scene& s = *rig.w.scene;
    s.beginBuild();
    platform = s.createObject("Platform");
    platform->setPosition({0, kTop - 0.25f, 0});
    platform->addComponent<BoxCollider>()->size = {6, 0.5f, 6};
    auto* volume = platform->addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {6, 2, 6};
    volume->center = {0, 1.25f, 0};
    platform->addComponent<PlatformAttach>();
    motion(*platform);
    s.endBuild({platform});
  }

  Object* container() const { return rig.player->parent(); }
  /// The player's feet in the platform's own frame.
  Vec3 onPlatform() const { return platform->inverseTransformPoint(rig.player->position()); }
  /// The player's facing in the platform's own frame.
  Vec3 facingOnPlatform() const { return glm::inverse(platform->rotation()) * rig.player->forward(); }
};

// Every frame of the ride, the player is where the platform took it, in the
// same frame: its place and facing on the platform do not change.
void expectRidesStill(Ride& r, int frames) {
  r.rig.frames(5);  // settle and get on
  ASSERT_EQ(r.container()->parent(), r.platform);
  const Vec3 place = r.onPlatform(), facing = r.facingOnPlatform();
  float slide = 0, turn = 0, below = 1e9f;
  for (int i = 0; i < frames; ++i) {
    r.rig.frame();
    slide = std::max(slide, glm::length(r.onPlatform() - place));
    turn = std::max(turn, glm::length(r.facingOnPlatform() - facing));
    below = std::min(below, r.onPlatform().y);
    ASSERT_TRUE(r.rig.grounded()) << "frame " << i;
    ASSERT_EQ(r.container()->parent(), r.platform) << "frame " << i;
  }
  EXPECT_LT(slide, 2e-3f) << "slid on the platform";
  EXPECT_LT(turn, 1e-3f) << "did not turn with it";
  EXPECT_GT(below, place.y - 2e-3f) << "sank into it";
}

TEST(PlatformAttachTest, RidesAPatrolThatTurnsAtEveryCorner) {
  Ride r([](Object& p) {
    Scene& s = p.scene();
    auto* patrol = p.addComponent<WaypointController>();
    patrol->movementSpeed = 3;
    for (Vec3 at : {Vec3(12, 2.75f, 0), Vec3(12, 2.75f, 12), Vec3(0, 2.75f, 12), Vec3(0, 2.75f, 0)}) {
      Object* w = s.createObject("Waypoint");
      w->setPosition(at);
      patrol->waypoints.emplace_back(w);
    }
  });
  expectRidesStill(r, 900);  // 18 s: the whole 48-unit loop and a bit
  EXPECT_GT(glm::length(r.platform->position() - Vec3(0, 2.75f, 0)), 1) << "it moved";
}

TEST(PlatformAttachTest, APlayerWhoCannotMoveStillRidesCapsuleAndAll) {
  Ride r([](Object& p) {
    auto* spin = p.addComponent<Rotator>();
    spin->speed = 90;
    spin->ForwardY = true;
  });
  r.rig.frames(5);
  r.rig.ctl->isPlayerCanMove = false;  // dead: the controller no longer moves the capsule
  const PhysicsWorld& world = r.rig.w.scene->system<PhysicsSystem>().world();
  for (int i = 0; i < 100; ++i) {
    r.rig.frame();
    ASSERT_EQ(r.container()->parent(), r.platform) << "frame " << i;
  }
  // The capsule's collider is where the carried object is, as of the last physics step.
  const Vec3 object = r.rig.player->position();
  r.rig.w.scene->system<PhysicsSystem>().syncTransforms();
  expectNear(world.colliderPlacement(r.rig.capsule->colliderId()).position, object, 1e-4f);
}

TEST(PlatformAttachTest, TurnsWithATurntable) {
  Ride r([](Object& p) {
    auto* spin = p.addComponent<Rotator>();
    spin->speed = 60;
    spin->ForwardY = true;
  });
  const Vec3 before = r.rig.player->forward();
  expectRidesStill(r, 250);  // five sixths of a turn
  EXPECT_GT(glm::length(r.rig.player->forward() - before), 0.5f) << "the view turned";
}

TEST(PlatformAttachTest, AFastLiftNeitherDropsNorLosesThePlayer) {
  Object* target = nullptr;
  Ride r([&](Object& p) {
    target = p.scene().createObject("LiftTop");
    target->setPosition({0, 8, 0});
    auto* lift = p.addComponent<LerpTransformObject>();
    lift->type().field("myTargetPosition")->set(*lift, Value(Ref<Object>(target)));
    lift->type().field("speed")->set(*lift, Value(3.f));
  });
  expectRidesStill(r, 100);  // up, fast at first
  EXPECT_NEAR(r.platform->position().y, 8, 0.1f);
  target->setPosition({0, 0.5f, 0});  // and down, faster than the player falls
  expectRidesStill(r, 100);
  EXPECT_NEAR(r.platform->position().y, 0.5f, 0.1f);
}

TEST(PlatformAttachTest, JumpingOffFreesTheContainerWhereItIs) {
  Ride r([](Object& p) {
    auto* spin = p.addComponent<Rotator>();
    spin->speed = 45;
    spin->ForwardY = true;
  });
  r.rig.frames(5);
  ASSERT_EQ(r.container()->parent(), r.platform);
  r.rig.axis("Horizontal", 1);
  r.rig.frame({"Jump"});
  Vec3 last = r.container()->position();
  Quat lastTurn = r.container()->rotation();
  bool freed = false;
  for (int i = 0; i < 120 && !freed; ++i) {
    last = r.container()->position();
    lastTurn = r.container()->rotation();
    r.rig.frame();
    freed = r.container()->parent() == nullptr;
  }
  ASSERT_TRUE(freed) << "left the volume";
  EXPECT_NE(std::find(r.rig.w.scene->roots().begin(), r.rig.w.scene->roots().end(), r.container()),
            r.rig.w.scene->roots().end());
  // Freed in the physics step, before the turntable moved on: the container is
  // where the last frame left it, turned as it was, at its own scale.
  expectNear(r.container()->position(), last, 1e-4f);
  EXPECT_GT(std::abs(glm::dot(r.container()->rotation(), lastTurn)), 1 - 1e-6f);
  expectNear(r.container()->lossyScale(), {1, 1, 1}, 1e-5f);
  const Vec3 still = r.container()->position();
  r.rig.frames(10);
  expectNear(r.container()->position(), still, 0);  // no longer carried
}

TEST(PlatformAttachTest, AHiddenPlatformLetsThePlayerGoFirst) {
  Ride r([](Object&) {});
  r.rig.frames(5);
  ASSERT_EQ(r.container()->parent(), r.platform);
  const Vec3 at = r.rig.player->position();
  r.platform->setActive(false);
  EXPECT_EQ(r.container()->parent(), nullptr);
  EXPECT_TRUE(r.rig.player->activeInHierarchy());
  expectNear(r.rig.player->position(), at, 1e-5f);
  r.platform->setActive(true);
  r.rig.w.scene->destroy(r.platform);
  r.rig.frames(2);
  EXPECT_TRUE(r.rig.player->activeInHierarchy()) << "not destroyed with the platform";
}

}  // namespace
}  // namespace vl::test
