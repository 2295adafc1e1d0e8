// Rising lava: the first second's wait, the rise in scaled time, the kill on
// contact, the freeze while dead, the return at the respawn, the finish (with
// and without a death before it), a lava without its finish volume, and a
// lava that waits for the player to walk off the start.

#include <gtest/gtest.h>

#include <functional>

#include "HazardTestSupport.hpp"
#include "RespawnRig.hpp"
#include "hazards/LavaMoveUp.hpp"
#include "hazards/StartArea.hpp"
#include "levelflow/EndLevelTrigger.hpp"

namespace vl::test {
namespace {

// Puts a rising lava box and a finish trigger into a respawn world, lets game time pass, and
// checks how far the lava has climbed and whether the player is dead. A Lava object builds the
// whole scene in its constructor, so each test, and each block with its own Lava, starts afresh.
// Tests then move time with the rig's run and frames, cause contact with teleport or a direct
// onTriggerEnter call, and read the result through risen and stopped. Heights are measured from
// this start point.
constexpr Vec3 kLavaStart{-20, -3, 0};

// The raw pointers are filled in by the build callback and point into the rig's scene, so they are
// of use only while rig lives.
struct Lava {
  std::unique_ptr<RespawnRig> rig;
  LavaMoveUp* lava = nullptr;
  EndLevelTrigger* finish = nullptr;
  Object* object = nullptr;

  using Extra = std::function<void(Lava&, RespawnRig&)>;

  // The finish trigger is created even when withFinish is false; only the lava's reference to it
  // stays empty. extra runs last, so it can override what was set before it.
  explicit Lava(float speed = 1, bool withFinish = true, const Extra& extra = {}) {
    rig = std::make_unique<RespawnRig>([&](RespawnRig& r) {
      Object* end = r.scene->createObject("Finish");
      end->setPosition({40, 1, 0});
      finish = end->addComponent<EndLevelTrigger>();
      finish->keySaveLevel = "season1_LavaTown";
      object = r.scene->createObject("Lava");
      object->setPosition(kLavaStart);
      auto* box = object->addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {4, 1, 4};
      lava = object->addComponent<LavaMoveUp>();
      lava->speedMove = speed;
      if (withFinish) lava->endLvlTrigger = finish;
      if (extra) extra(*this, r);
    });
  }
  float risen() const { return object->position().y - kLavaStart.y; }
  bool stopped() const { return stateOf<bool>(*lava, "isStopMove"); }
};

TEST(LavaMoveUpTest, WaitsOneSecondThenRisesInScaledTime) {
  Lava l(2);
  l.rig->run(0.9);
  EXPECT_EQ(l.risen(), 0.f) << "still in the first second";
  EXPECT_TRUE(l.stopped());
  l.rig->run(0.2);
  ASSERT_FALSE(l.stopped());
  // Taken after the wait, so the short rise since then does not count: 2 units/s for 1 s gives 2.
  const float at = l.risen();
  l.rig->run(1);
  EXPECT_NEAR(l.risen() - at, 2.f, 1e-3f);
  // run counts unscaled seconds, so one more adds 2 × 0.05 = 0.1, which makes 2.1.
  l.rig->setTimeScale(0.05f);
  l.rig->run(1);
  EXPECT_NEAR(l.risen() - at, 2.1f, 1e-3f) << "slow motion: a twentieth";
  l.rig->setTimeScale(0);
  l.rig->run(1);
  EXPECT_NEAR(l.risen() - at, 2.1f, 1e-3f) << "paused: still";
  EXPECT_EQ(errorLines(l.rig->log()), std::vector<std::string>{});
}

TEST(LavaMoveUpTest, KillsOnceFreezesWhileDeadAndStartsAgainFromItsStartAtTheRespawn) {
  Lava l(1);
  RespawnRig& r = *l.rig;
  l.rig->run(2);
  // Another collider passes through.
  Object* prop = r.scene->createObject("Prop");
  // Calls the handler directly, so the result rests on whose collider it is and not on an overlap.
  l.lava->onTriggerEnter(*prop->addComponent<BoxCollider>());
  EXPECT_FALSE(r.health->isPlayerDie);

  r.teleport(l.object->position());
  ASSERT_TRUE(r.health->isPlayerDie);
  EXPECT_TRUE(l.stopped());
  l.lava->onTriggerEnter(*r.capsule);
  EXPECT_EQ(r.log().count("die"), 1) << "no second death while dead";
  const float frozen = l.risen();
  // The lava must have left its start, or the later return to it would prove nothing.
  ASSERT_GT(frozen, 0.5f);
  ASSERT_GT(r.framesUntil([&] { return r.health->isLiveActive; }), 0);
  EXPECT_EQ(l.risen(), frozen) << "frozen until the respawn frame";
  r.frames(1);
  EXPECT_EQ(l.object->position(), kLavaStart) << "back at its start exactly";
  // While the player is still protected it is put back every frame.
  r.frames(5);
  ASSERT_TRUE(r.health->isPlayerDie);
  EXPECT_EQ(l.object->position(), kLavaStart);
  ASSERT_GT(r.framesUntil([&] { return !r.health->isPlayerDie; }), 0);
  // One second gives a full unit of rise, so the opening second's wait is not repeated after a
  // respawn.
  r.run(1);
  EXPECT_NEAR(l.risen(), 1.f, 0.03f) << "rising again from its start";
}

TEST(LavaMoveUpTest, TheFinishStopsItAndAfterADeathHoldsItAtItsStart) {
  {
    Lava l(1);
    l.rig->run(2);
    l.finish->isLevelEnd = true;
    // One frame lets the lava see the flag before its height is taken.
    l.rig->frames(1);
    const float stoppedAt = l.risen();
    l.rig->run(1);
    EXPECT_EQ(l.risen(), stoppedAt) << "no death: stopped where it was";
  }
  {
    Lava l(1);
    RespawnRig& r = *l.rig;
    r.run(1.5);
    r.health->Die();
    r.run(3);  // respawned and unprotected; the lava rises again
    ASSERT_GT(l.risen(), 0.5f);
    l.finish->isLevelEnd = true;
    r.frames(2);
    EXPECT_EQ(l.object->position(), kLavaStart) << "a death before the finish: back at the start";
    r.run(1);
    EXPECT_EQ(l.object->position(), kLavaStart);
  }
}

TEST(LavaMoveUpTest, WithoutItsFinishVolumeItSaysSoOnceAndDoesNothing) {
  Lava l(1, false);
  l.rig->run(3);
  EXPECT_EQ(l.risen(), 0.f);
  EXPECT_EQ(errorLines(l.rig->log()).size(), 1u);
  EXPECT_EQ(l.rig->log().count("/Lava LavaMoveUp.endLvlTrigger: is required: give it a component ({\"object\": "
                               "\"#id\", \"component\": \"Type\"}); LavaMoveUp does nothing"),
            1);
  // Even direct contact must not kill when the required reference is empty.
  l.rig->teleport(l.object->position());
  EXPECT_FALSE(l.rig->health->isPlayerDie);
}

TEST(LavaMoveUpTest, LeftOffUnderAStartAreaItWaitsForThePlayerToWalkOutThenRisesAsEver) {
  StartArea* area = nullptr;
  // The inner l is the same Lava, still being constructed; its lava pointer is already set because
  // extra runs last.
  Lava l(1, true, [&](Lava& l, RespawnRig& r) {
    l.lava->setEnabled(false);
    Object* o = r.scene->createObject("LavaStart");
    o->setPosition({1, 1, 1.5f});  // round the player and the start point
    auto* box = o->addComponent<BoxCollider>();
    box->isTrigger = true;
    // Spans x from -2 to 4, so the player at x = 15 is outside.
    box->size = {6, 4, 6};
    area = o->addComponent<StartArea>();
    area->enableOnLeave = {Ref<Component>(l.lava)};
  });
  RespawnRig& r = *l.rig;
  r.run(5);
  EXPECT_EQ(l.risen(), 0.f) << "the player stands at the start";
  Object* prop = r.scene->createObject("Prop");
  area->onTriggerExit(*prop->addComponent<BoxCollider>());
  EXPECT_FALSE(l.lava->enabled()) << "only the player's leaving counts";

  r.teleport({15, 1, 0});
  r.frames(1);
  ASSERT_TRUE(l.lava->enabled());
  r.run(0.9);
  EXPECT_EQ(l.risen(), 0.f) << "its own second, from the player's leaving";
  r.run(0.3);
  const float risen = l.risen();
  EXPECT_GT(risen, 0.f);
  r.teleport({1, 1, 1.5f});
  r.teleport({15, 1, 0});
  r.run(1);
  // The extra 0.04 is what it rises during the two teleports, at 1 unit/s.
  EXPECT_NEAR(l.risen() - risen, 1.04f, 1e-3f) << "walking back in and out again changes nothing";

  r.health->Die();
  r.run(3);  // respawned at the start, inside the area
  EXPECT_GT(l.risen(), 1.f) << "after a death it rises again at once";
  // Staying below 2 shows that the more than one unit climbed before the death was given up.
  EXPECT_LT(l.risen(), 2.f);
  EXPECT_EQ(errorLines(r.log()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vl::test
