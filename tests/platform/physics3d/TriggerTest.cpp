// Trigger reports: enter once, stay every step, exit once, in a fixed order,
// for bodies and the character capsule, and when colliders go away.

#include <gtest/gtest.h>

#include <map>

#include "PhysicsFixtures.hpp"

namespace vl {
namespace {

using test::addBox;
using test::addFloor;
using test::kDt;

ColliderId addTrigger(PhysicsWorld& w, Vec3 centre, Vec3 half, std::uint64_t user = 0,
                      std::uint32_t mask = kAllLayers) {
  ColliderDef d;
  d.halfExtents = half;
  d.isTrigger = true;
  d.mask = mask;
  d.placement.position = centre;
  d.user = user;
  return w.addCollider(d);
}

struct Crate {
  BodyId body;
  ColliderId box;
};

Crate addCrate(PhysicsWorld& w, Vec3 at, std::uint64_t user, BodyDef def = {}) {
  def.placement.position = at;
  Crate c;
  c.body = w.addBody(def);
  ColliderDef cd;
  cd.halfExtents = Vec3(0.5f);
  cd.placement.position = at;
  cd.body = c.body;
  cd.user = user;
  c.box = w.addCollider(cd);
  return c;
}

// Counts per (trigger user, other user, phase) over many steps, and checks the
// life of each pair: Enter first, Stay while inside, nothing after Exit.
struct Recorder {
  std::map<std::tuple<std::uint64_t, std::uint64_t, TriggerPhase>, int> counts;
  std::map<std::pair<std::uint64_t, std::uint64_t>, bool> inside;
  void take(const PhysicsWorld& w) {
    for (const TriggerEvent& e : w.triggerEvents()) {
      ++counts[{e.triggerUser, e.otherUser, e.phase}];
      bool& in = inside[{e.triggerUser, e.otherUser}];
      if (e.phase == TriggerPhase::Enter) {
        EXPECT_FALSE(in);
        in = true;
      } else {
        EXPECT_TRUE(in);
        if (e.phase == TriggerPhase::Exit) in = false;
      }
    }
  }
  int count(std::uint64_t t, std::uint64_t o, TriggerPhase p) {
    auto it = counts.find({t, o, p});
    return it == counts.end() ? 0 : it->second;
  }
};

TEST(TriggerTest, FallingCrateEntersStaysAndExitsOnce) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
  addTrigger(w, {0, 0, 0}, {2, 1, 2}, 1);
  Crate c = addCrate(w, {0, 3, 0}, 2, BodyDef{.useGravity = false});
  w.setVelocity(c.body, {0, -5, 0});  // through the 2-unit-tall volume and out
  Recorder r;
  int insideSteps = 0;
  for (int i = 0; i < 100; ++i) {
    w.step(kDt);
    r.take(w);
    if (std::fabs(w.placement(c.body).position.y) < 1.5f) ++insideSteps;
  }
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Enter), 1);
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Exit), 1);
  EXPECT_NEAR(r.count(1, 2, TriggerPhase::Stay), insideSteps, 1);
}

TEST(TriggerTest, CapsuleWalkingThroughAVolumeIsReported) {
  PhysicsWorld w;
  addFloor(w);
  ColliderId zone = addTrigger(w, {3, 1, 0}, {1, 1, 1}, 5);
  CapsuleMover mover(w, CapsuleDef{.position = {0, 1.1f, 0}, .user = 9});
  test::Walker walk{w, mover};
  Recorder r;
  for (int i = 0; i < 100; ++i) {
    walk.step({3, 0, 0});
    r.take(w);
    for (const TriggerEvent& e : w.triggerEvents()) {
      EXPECT_EQ(e.trigger, zone);
      EXPECT_EQ(e.other, mover.collider());
    }
  }
  // Inside while 1.5 < x < 4.5: 1 s at 3 units/s.
  EXPECT_EQ(r.count(5, 9, TriggerPhase::Enter), 1);
  EXPECT_EQ(r.count(5, 9, TriggerPhase::Exit), 1);
  EXPECT_NEAR(r.count(5, 9, TriggerPhase::Stay), 50, 2);
  // The floor and the volume are both static: never a report between them.
  EXPECT_EQ(r.counts.size(), 3u);
}

TEST(TriggerTest, LeavingByRemovalDisablingOrDestructionReportsExit) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
  ColliderId zone = addTrigger(w, {0, 0, 0}, {5, 5, 5}, 1);
  Crate a = addCrate(w, {0, 0, 0}, 2);
  Crate b = addCrate(w, {2, 0, 0}, 3);
  auto mover = std::make_unique<CapsuleMover>(w, CapsuleDef{.position = {-2, 0, 0}, .user = 4});
  Recorder r;
  w.step(kDt);
  r.take(w);
  ASSERT_EQ(r.count(1, 2, TriggerPhase::Enter), 1);
  ASSERT_EQ(r.count(1, 4, TriggerPhase::Enter), 1);

  w.removeCollider(a.box);
  w.setColliderEnabled(b.box, false);
  mover.reset();
  w.step(kDt);
  r.take(w);
  for (std::uint64_t other : {2u, 3u, 4u}) EXPECT_EQ(r.count(1, other, TriggerPhase::Exit), 1) << other;
  EXPECT_TRUE(w.triggerEvents().size() == 3u);
  // The removed collider's exit still names it.
  EXPECT_EQ(w.triggerEvents()[0].other, a.box);

  w.setColliderEnabled(b.box, true);
  w.step(kDt);
  r.take(w);
  EXPECT_EQ(r.count(1, 3, TriggerPhase::Enter), 2);
  // Removing the volume itself ends its overlaps too.
  w.removeCollider(zone);
  w.step(kDt);
  r.take(w);
  EXPECT_EQ(r.count(1, 3, TriggerPhase::Exit), 2);
  w.step(kDt);
  EXPECT_TRUE(w.triggerEvents().empty());
}

TEST(TriggerTest, ReportsComeInTriggerThenColliderOrder) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
  std::vector<ColliderId> zones, crates;
  for (int i = 0; i < 3; ++i) zones.push_back(addTrigger(w, {0, 0, 0}, {4, 4, 4}, 10 + i));
  for (int i = 0; i < 3; ++i) crates.push_back(addCrate(w, {float(i) - 1.f, 0, 0}, 20 + i).box);
  w.step(kDt);
  const auto& ev = w.triggerEvents();
  ASSERT_EQ(ev.size(), 18u);  // 9 pairs, Enter and Stay each
  for (std::size_t k = 0; k < ev.size(); ++k) {
    std::size_t pair = k / 2;
    EXPECT_EQ(ev[k].trigger, zones[pair / 3]);
    EXPECT_EQ(ev[k].other, crates[pair % 3]);
    EXPECT_EQ(ev[k].phase, k % 2 == 0 ? TriggerPhase::Enter : TriggerPhase::Stay);
  }
}

TEST(TriggerTest, MasksAndOwnBodyKeepPairsOut) {
  PhysicsWorld w(WorldDef{.gravity = {0, 0, 0}});
  addTrigger(w, {0, 0, 0}, {3, 3, 3}, 1, ~(1u << 5));  // ignores layer 5
  Crate crate = addCrate(w, {0, 0, 0}, 2);
  ColliderDef onLayer5;
  onLayer5.halfExtents = Vec3(0.5f);
  onLayer5.layer = 5;
  onLayer5.placement.position = {1, 0, 0};
  onLayer5.body = w.addBody(BodyDef{.useGravity = false, .placement = {.position = {1, 0, 0}}});
  onLayer5.user = 3;
  w.addCollider(onLayer5);
  // A trigger on the crate's own body does not report the crate.
  ColliderDef own;
  own.halfExtents = Vec3(1);
  own.isTrigger = true;
  own.body = crate.body;
  own.user = 4;
  w.addCollider(own);
  w.step(kDt);
  Recorder r;
  r.take(w);
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Enter), 1);
  EXPECT_EQ(r.count(1, 3, TriggerPhase::Enter), 0);
  EXPECT_EQ(r.count(4, 2, TriggerPhase::Enter), 0);
  // The moving trigger on the crate's body does see the other body.
  EXPECT_EQ(r.count(4, 3, TriggerPhase::Enter), 1);
}

// A resting body is not searched for triggers again while it sleeps; what
// changes around it must still reach its reports without waking it.
TEST(TriggerTest, SleepingBodiesSeeVolumesAndSolidsThatChangeAroundThem) {
  PhysicsWorld w;
  addFloor(w);
  ColliderId zone = addTrigger(w, {0, 1, 0}, {2, 2, 2}, 1);
  Crate inZone = addCrate(w, {0, 0.5f, 0}, 2);
  Crate outside = addCrate(w, {6, 0.5f, 0}, 3);
  Crate carrier = addCrate(w, {-6, 0.5f, 0}, 4);
  ColliderDef sensor;  // a volume the carrier carries about it
  sensor.halfExtents = Vec3(2);
  sensor.isTrigger = true;
  sensor.body = carrier.body;
  sensor.placement.position = {-6, 0.5f, 0};
  sensor.user = 5;
  w.addCollider(sensor);
  Recorder r;
  auto asleep = [&] { return w.isSleeping(inZone.body) && w.isSleeping(outside.body) && w.isSleeping(carrier.body); };
  auto stepUntilAsleep = [&] {
    for (int i = 0; i < 300 && !asleep(); ++i) {
      w.step(kDt);
      r.take(w);
    }
    ASSERT_TRUE(asleep());
  };
  auto stepAsleep = [&](const char* what) {
    w.step(kDt);
    r.take(w);
    EXPECT_TRUE(asleep()) << what;
  };
  stepUntilAsleep();
  const int stays = r.count(1, 2, TriggerPhase::Stay);
  stepAsleep("resting");
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Stay), stays + 1) << "a sleeping body inside stays inside";

  // Disabling the volume wakes what is in it; enabled again, it finds the crate asleep.
  w.setColliderEnabled(zone, false);
  w.step(kDt);
  r.take(w);
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Exit), 1);
  stepUntilAsleep();
  w.setColliderEnabled(zone, true);
  stepAsleep("volume enabled");
  EXPECT_EQ(r.count(1, 2, TriggerPhase::Enter), 2);

  // A new volume over a sleeping crate; a solid in it made into a volume.
  addTrigger(w, {6, 1, 0}, {1, 1, 1}, 6);
  ColliderId post = addBox(w, {6, 0.5f, 0.6f}, {0.3f, 0.3f, 0.3f}, identityQuat(), 7);
  stepAsleep("volume added");
  EXPECT_EQ(r.count(6, 3, TriggerPhase::Enter), 1);
  EXPECT_EQ(r.count(7, 3, TriggerPhase::Enter), 0);
  w.setColliderTrigger(post, true);
  stepAsleep("solid made a volume");
  EXPECT_EQ(r.count(7, 3, TriggerPhase::Enter), 1);

  // A solid appearing in, and going from, the carrier's own volume.
  ColliderId rock = addBox(w, {-4.5f, 0.3f, 0}, {0.2f, 0.2f, 0.2f}, identityQuat(), 8);
  stepAsleep("solid added");
  EXPECT_EQ(r.count(5, 8, TriggerPhase::Enter), 1);
  w.removeCollider(rock);
  stepAsleep("solid removed");
  EXPECT_EQ(r.count(5, 8, TriggerPhase::Exit), 1);

  // The capsule walking into the sleeping carrier's volume, and out again.
  CapsuleMover mover(w, CapsuleDef{.position = {-4.8f, 1.1f, 4}, .user = 9});
  for (int i = 0; i < 40; ++i) {
    mover.move({0, 0, -0.2f});
    w.step(kDt);
    r.take(w);
  }
  EXPECT_EQ(r.count(5, 9, TriggerPhase::Enter), 1);
  EXPECT_EQ(r.count(5, 9, TriggerPhase::Exit), 1);
}

}  // namespace
}  // namespace vl
