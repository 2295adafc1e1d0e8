// A player who stands at the start of a level of the season, reading the
// controls hint, is neither killed nor moved while it shows and for a moment
// after (the gallery takes its pictures then, 9 s in); where lava rises, it
// waits still until the player walks off the start, then sets off a second
// later.

#include <gtest/gtest.h>

#include <string>

#include "GameWorld.hpp"
#include "RespawnRig.hpp"
#include "hazards/StartArea.hpp"
#include "levelflow/ControlsHint.hpp"
#include "player/PlayerHealth.hpp"

namespace vl::test {
namespace {

const char* const kSeason[] = {"TrainingBegin", "LavaTown",   "Ruins",        "FantasyDino", "NightTown", "SawChill",
                               "LavaTownTwo",   "DinoTerror", "FinalFantasy", "GetOut",      "TrashRock"};

struct Level {
  GameWorld w;
  Object* player = nullptr;
  PlayerHealth* health = nullptr;
  int deaths = 0;

  explicit Level(const std::string& name) {
    EXPECT_TRUE(w.load(name)) << name;
    player = w.scene->findPath("/PlayerContainer/Player");
    health = player->getComponent<PlayerHealth>();
  }
  /// Runs with no input (or the axes set before), counting deaths.
  void run(double seconds) {
    for (int i = 0; i < int(seconds / w.dt + 0.5); ++i) {
      const bool wasDead = health->isPlayerDie;
      w.frames(1);
      deaths += !wasDead && health->isPlayerDie ? 1 : 0;
    }
  }
};

TEST(StandingAtTheStartTest, NoLevelKillsOrMovesAPlayerWhoStandsThroughTheControlsHint) {
  for (const char* name : kSeason) {
    Level l(name);
    l.run(0.5);  // settled on the start
    const Vec3 at = l.player->position();
    l.run(9.5);
    EXPECT_EQ(l.deaths, 0) << name;
    EXPECT_LT(glm::distance(l.player->position(), at), 0.05f) << name;
    Object* hint = l.w.scene->findPath("/PauseMenu/GameplayCanvas");
    ASSERT_NE(hint, nullptr) << name;
    EXPECT_FALSE(hint->getComponent<ControlsHint>()->keys->activeInHierarchy()) << name << ": the hint is gone";
  }
}

TEST(StandingAtTheStartTest, TheRisingLavaWaitsForThePlayersFirstStepsThenSetsOffASecondLater) {
  for (const char* name : {"GetOut", "LavaTown"}) {
    Level l(name);
    Object* lava = l.w.scene->findPath("/Lava");
    auto* area = l.w.scene->findPath("/LavaStart")->getComponent<StartArea>();
    const float still = lava->position().y;
    l.run(30);
    EXPECT_EQ(lava->position().y, still) << name << ": half a minute at the start";
    EXPECT_EQ(l.deaths, 0) << name;
    l.w.input().setAxis("Vertical", 1);
    int walked = 0;
    while (!stateOf<bool>(*area, "isLeft") && walked++ < 1000) l.run(0.02);
    ASSERT_TRUE(stateOf<bool>(*area, "isLeft")) << name << ": the player walked off the start";
    l.run(0.9);
    EXPECT_EQ(lava->position().y, still) << name << ": its second's wait";
    l.run(0.3);
    EXPECT_GT(lava->position().y, still) << name << ": rising";
    EXPECT_EQ(l.deaths, 0) << name;
  }
}

}  // namespace
}  // namespace vl::test
