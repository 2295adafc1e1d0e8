// Trap volumes: a player that enters dies, other colliders pass, a dead or
// protected player is not killed again, and the trap stays armed.

#include <gtest/gtest.h>

#include "RespawnRig.hpp"

namespace vl {
namespace {

using test::RespawnRig;

// The player is moved into the volume, so the kill comes from a real contact rather than a direct
// call to the handler. The count of "die" lines tells one death from two, which isPlayerDie alone
// cannot.
TEST(TrapTriggerTest, KillsThePlayerOnEntryAndStaysArmed) {
  Object* trap = nullptr;
  RespawnRig rig([&](RespawnRig& r) { trap = r.addTrap("Saw", {-10, 1, 0}); });
  rig.teleport(trap->position());
  EXPECT_TRUE(rig.health->isPlayerDie);
  EXPECT_EQ(rig.log().count("die"), 1);
  rig.run(3);  // respawned at the start, protection over
  ASSERT_FALSE(rig.health->isPlayerDie);
  EXPECT_EQ(rig.log().count("die"), 1);
  rig.teleport(trap->position());
  EXPECT_TRUE(rig.health->isPlayerDie);
  EXPECT_EQ(rig.log().count("die"), 2);
}

TEST(TrapTriggerTest, OtherTagsPassThrough) {
  Object* trap = nullptr;
  std::vector<BoxCollider*> others;
  RespawnRig rig([&](RespawnRig& r) {
    trap = r.addTrap("Saw", {-10, 1, 0});
    // The list holds "player" in lower case to pin that the tag match is case-sensitive. The props
    // stand at x -30, 20 units from the trap, and the handler is called directly for each
    // collider.
    for (const char* tag : {"Untagged", "PlayerContainer", "fppCamera", "player", "ground"}) {
      Object* o = r.scene->createObject(std::string("Prop ") + tag);
      o->setTag(tag);
      o->setPosition({-30, 5, 0});
      others.push_back(o->addComponent<BoxCollider>());
    }
  });
  for (BoxCollider* c : others) {
    trap->getComponent<TrapTrigger>()->onTriggerEnter(*c);
    EXPECT_FALSE(rig.health->isPlayerDie) << c->object().tag();
  }
  EXPECT_EQ(rig.log().count("die"), 0);
}

TEST(TrapTriggerTest, ADeadOrProtectedPlayerIsNotKilledAgain) {
  Object* trap = nullptr;
  RespawnRig rig([&](RespawnRig& r) { trap = r.addTrap("Saw", {-10, 1, 0}); });
  auto* volume = trap->getComponent<TrapTrigger>();
  rig.health->Die();
  volume->onTriggerEnter(*rig.capsule);  // dead
  ASSERT_GT(rig.framesUntil([&] { return rig.health->isLiveActive; }), 0);
  volume->onTriggerEnter(*rig.capsule);  // protected
  // The one line comes from the direct Die() call, so neither entry above added a death.
  EXPECT_EQ(rig.log().count("die"), 1);
  EXPECT_TRUE(rig.health->isLiveActive);
  // The wait ends when isPlayerDie clears; from then on the same call kills again and the count
  // goes from 1 to 2.
  ASSERT_GT(rig.framesUntil([&] { return !rig.health->isPlayerDie; }), 0);
  volume->onTriggerEnter(*rig.capsule);
  EXPECT_EQ(rig.log().count("die"), 2);
}

}  // namespace
}  // namespace vl
