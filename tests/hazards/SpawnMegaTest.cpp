// The spawner: its nine cases (interval, single and wave spawning at the
// point, in the box and in the rectangle, with their log lines), the wave
// sizes and growth (halves to even), the start delays, the clock and position
// gates, isDead, the template draw, the player offsets, the same run from the
// same seed, and a spawner left without its templates.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "GameWorld.hpp"
#include "HazardTestSupport.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/scenes/SceneChecks.hpp"

namespace vl::test {
namespace {

const char* const kLine1 =
    "1st Instantiate, Conditions Being Met: not spawnrandomly, not single spawn, not wave spawning, after, and not "
    "waittospawn";

struct Spawner {
  GameWorld w;
  SpawnMega* spawner = nullptr;
  Object* player = nullptr;
  Asset<Template> ground, pad, boost;
  std::vector<Object*> made;        // every copy, in the order they came
  std::vector<std::uint64_t> when;  // the frame each came in

  explicit Spawner(const std::function<void(Spawner&, SpawnMega&)>& setup, std::uint64_t seed = 1,
                   double clockBefore = 0)
      : w("Test", seed) {
    if (!w.engine.assets().hasKind(Template::kAssetKind)) registerTemplateKind(w.engine.assets());
    ground = load("templates/Ground.json");
    pad = load("templates/JumpPad.json");
    boost = load("templates/SpeedBoost.json");
    w.frames(int(clockBefore / w.dt + 0.5));
    Scene& s = *w.scene;
    s.beginBuild();
    player = s.createObject("Player");
    player->setTag("Player");
    player->setPosition({0, 1, 0});
    spawner = s.createObject("Spawner")->addComponent<SpawnMega>();
    spawner->ObSingle = ground;
    spawner->Spawn = true;
    spawner->debugMode = true;
    setup(*this, *spawner);
    s.endBuild({player, &spawner->object()});
  }
  ~Spawner() { SpawnMega::isDead = false; }

  Asset<Template> load(const std::string& path) {
    std::string error;
    Asset<Template> t = w.engine.assets().load<Template>(path, error);
    EXPECT_TRUE(t) << error;
    return t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      w.frames(1);
      for (Object* o : w.scene->roots())
        if (o != player && o != &spawner->object() && std::find(made.begin(), made.end(), o) == made.end()) {
          made.push_back(o);
          when.push_back(w.time().frameCount());
        }
    }
  }
  void run(double seconds) { frames(int(seconds / w.dt + 0.5)); }
  int lines(const std::string& text) { return w.log().count(text); }
};

std::string caseLine(int n) {
  static const std::map<int, std::string> lines = {
      {1, kLine1},
      {2,
       "2nd Instantiate, Conditions Being Met: not spawnrandomly, not single spawn,  wave spawning, after, and not "
       "waittospawn, current waves <= numWaves"},
      {3,
       "3rd Instantiate, Conditions Being Met:  not single spawn, wavespawning, spawnrandomly, after, "
       "currentwave<=numwaves, not waittospawn, not not z"},
      {4,
       "4th Instantiate, Conditions Being Met:  not single spawn, wavespawning, spawnrandomly, after, "
       "currentwave<=numwaves, not waittospawn, not z"},
      {5, "5th Instantiate, Conditions Being Met: single spawn, after, not spawn randomly, not waittospawn"},
      {6, "6th Instantiate, Conditions Being Met: singlespawn, after, spawn randomly, waittospawn "},
      {7, "7th Instantiate, Conditions Being Met: singlespawn, after, spawn randomly, waittospawn and not Z"},
      {8,
       "8th Instantiate, Conditions Being Met: spawnrandomly, not single spawn, not wave spawning, after, and not "
       "waittospawn"},
      {9,
       "9th Instantiate, Conditions Being Met: spawnrandomly, not single spawn, not wave spawning, after, and not "
       "waittospawn, not Z"},
  };
  return lines.at(n);
}

enum class Where { Point, Box, Rectangle };

void placeAreas(SpawnMega& s) {
  s.specificSpawnPoint = {5, 6, 7};
  s.spawnMinLocation3 = {-10, 2, 20};
  s.spawnMaxLocation3 = {-8, 4, 30};
  s.spawnMinLocation2 = {40, -5};
  s.spawnMaxLocation2 = {50, -1};
}

void expectPlaced(const Object& o, Where where, const std::string& what) {
  const Vec3 p = o.position();
  switch (where) {
    case Where::Point: EXPECT_EQ(p, Vec3(5, 6, 7)) << what; break;
    case Where::Box:
      EXPECT_TRUE(p.x >= -10 && p.x <= -8 && p.y >= 2 && p.y <= 4 && p.z >= 20 && p.z <= 30) << what;
      break;
    case Where::Rectangle: EXPECT_TRUE(p.x >= 40 && p.x <= 50 && p.y >= -5 && p.y <= -1 && p.z == 0) << what; break;
  }
}

// Cases 1, 8 and 9: a copy, then one timeBetweenSpawns later the next (in
// case 1 a new wait starts every frame, and still the copies come 0.5 s apart).
TEST(SpawnMegaTest, IntervalCasesSpawnOneCopyEveryInterval) {
  struct Case {
    int line;
    bool random, notZ;
    Where where;
  } cases[] = {{1, false, false, Where::Point}, {8, true, false, Where::Box}, {9, true, true, Where::Rectangle}};
  for (const Case& c : cases) {
    Spawner t([&](Spawner&, SpawnMega& s) {
      placeAreas(s);
      s.SpawnRandomly = c.random;
      s.notZ = c.notZ;
      s.timeBetweenSpawns = 0.5f;
    });
    t.run(2.9);
    SCOPED_TRACE("case " + std::to_string(c.line));
    ASSERT_EQ(t.made.size(), 6u);
    EXPECT_EQ(t.when.front(), 1u) << "the first copy comes at once";
    for (std::size_t i = 1; i < t.when.size(); ++i) EXPECT_EQ(t.when[i] - t.when[i - 1], 26u) << "0.5 s and a frame";
    for (Object* o : t.made) expectPlaced(*o, c.where, o->name());
    EXPECT_EQ(t.lines(caseLine(c.line)), 6);
    EXPECT_EQ(errorLines(t.w.log()), std::vector<std::string>{});
  }
}

// Cases 5, 6 and 7 spawn exactly once, after the start delay.
TEST(SpawnMegaTest, SingleSpawnersSpawnExactlyOnceAfterTheirDelay) {
  struct Case {
    int line;
    bool random, notZ;
    Where where;
    float delay;
  } cases[] = {
      {5, false, false, Where::Point, 0.f}, {6, true, false, Where::Box, 0.5f}, {7, true, true, Where::Rectangle, 1.f}};
  for (const Case& c : cases) {
    Spawner t([&](Spawner&, SpawnMega& s) {
      placeAreas(s);
      s.singleSpawn = true;
      s.WaveSpawning = true;  // single spawning takes precedence
      s.numberOfWaves = 5;
      s.numberOfObjectsInWave = 3;
      s.SpawnRandomly = c.random;
      s.notZ = c.notZ;
      s.singleSpawnTime = c.delay;
    });
    t.run(4);
    SCOPED_TRACE("case " + std::to_string(c.line));
    ASSERT_EQ(t.made.size(), 1u);
    EXPECT_GE(double(t.when[0] - 1) * t.w.dt, c.delay);
    EXPECT_LE(double(t.when[0] - 1) * t.w.dt, c.delay + 0.05);
    expectPlaced(*t.made[0], c.where, "the copy");
    EXPECT_EQ(t.lines(caseLine(c.line)), 1);
  }
}

// Cases 2 to 4: sizes round up, grow after each wave, a wave of size 0 still
// counts, and the waves stop after the last.
TEST(SpawnMegaTest, WavesGrowByTheIncrementAndStopAfterTheLastWave) {
  struct Case {
    int line;
    bool random, notZ;
    Where where;
    float size, growth;
    std::vector<std::size_t> waves;
  } cases[] = {{2, false, false, Where::Point, 2.5f, 1.f, {3, 4, 5}},
               {3, true, false, Where::Box, 0.f, 1.f, {0, 1, 2}},
               {4, true, true, Where::Rectangle, 2.f, -1.f, {2, 1, 0}}};
  for (const Case& c : cases) {
    Spawner t([&](Spawner&, SpawnMega& s) {
      placeAreas(s);
      s.WaveSpawning = true;
      s.SpawnRandomly = c.random;
      s.notZ = c.notZ;
      s.numberOfWaves = 3;
      s.numberOfObjectsInWave = c.size;
      s.waveIncrement = c.growth;
      s.timeBetweenWaves = 1;
    });
    SCOPED_TRACE("case " + std::to_string(c.line));
    std::size_t before = 0;
    for (std::size_t wave = 0; wave < c.waves.size(); ++wave) {
      t.frames(wave == 0 ? 1 : 51);
      EXPECT_EQ(t.made.size() - before, c.waves[wave]) << "wave " << wave + 1;
      EXPECT_EQ(t.spawner->WaveStatus, "Wave " + std::to_string(wave + 1) + "/3");
      before = t.made.size();
    }
    t.run(3);
    EXPECT_EQ(t.made.size(), before) << "no wave after the third";
    EXPECT_EQ(t.spawner->currentWave, 4.f);
    EXPECT_EQ(t.spawner->exactWave, 3.f);
    EXPECT_FLOAT_EQ(t.spawner->numberOfObjectsInWave, c.size + 3 * c.growth);
    for (Object* o : t.made) expectPlaced(*o, c.where, o->name());
    EXPECT_EQ(t.lines(caseLine(c.line)), int(t.made.size()));
  }
}

TEST(SpawnMegaTest, ADrawnGrowthIsRoundedHalfToEven) {
  const std::pair<float, float> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.4f, 0}, {1.6f, 2}};
  for (auto [drawn, growth] : cases) {
    Spawner t([&](Spawner&, SpawnMega& s) {
      s.WaveSpawning = true;
      s.numberOfWaves = 1;
      s.numberOfObjectsInWave = 1;
      s.randomIncrement = true;
      s.waveIncrementMin = s.waveIncrementMax = drawn;
    });
    t.frames(1);
    EXPECT_EQ(t.spawner->numberOfObjectsInWave, 1 + growth) << drawn;
  }
}

TEST(SpawnMegaTest, TheFirstWaveWaitsItsDelayAndOpensTheClockGate) {
  Spawner t([](Spawner&, SpawnMega& s) {
    s.WaveSpawning = true;
    s.numberOfWaves = 2;
    s.numberOfObjectsInWave = 1;
    s.delayOnFirstWave = 1;
    s.timeBetweenWaves = 5;
    s.startSpawnAfterTime = true;
    s.singleSpawnTime = 10;  // set to 0 by the wave delay, so the clock gate opens at once
  });
  t.frames(1);
  EXPECT_TRUE(t.spawner->spawnAfterTime);
  EXPECT_EQ(t.spawner->singleSpawnTime, 0.f);
  t.run(0.9);
  EXPECT_TRUE(t.made.empty());
  t.run(0.2);
  EXPECT_EQ(t.made.size(), 1u);
}

// The clock gate counts the level's time, not the program's: a level started
// again (an instant restart, long after the program began) waits as long as
// at its first start. (Alone it holds nothing back: only position gates clear
// After at start, and the start delay of singleSpawnTime is what waits.)
TEST(SpawnMegaTest, TheClockGateOpensAfterItsTimeSinceTheLevelStarted) {
  for (double before : {0.0, 12.0}) {
    Spawner t(
        [](Spawner&, SpawnMega& s) {
          s.singleSpawn = true;
          s.startSpawnAfterTime = true;
          s.singleSpawnTime = 10;
        },
        1, before);
    t.frames(1);
    EXPECT_FALSE(t.spawner->spawnAfterTime) << before;
    t.run(9.5);
    EXPECT_FALSE(t.spawner->spawnAfterTime) << before;
    EXPECT_TRUE(t.made.empty());
    t.run(1);
    EXPECT_TRUE(t.spawner->spawnAfterTime) << before;
    EXPECT_EQ(t.made.size(), 1u);
  }
}

TEST(SpawnMegaTest, PositionGatesOpenStrictlyPastTheirThresholdAndStayOpen) {
  Spawner t([](Spawner& r, SpawnMega& s) {
    s.startAtSpecificX = true;
    s.lessThanX = true;
    s.XStartSpawn = 0;
    s.startAtSpecificZ = true;  // neither less nor more: open from the start
    s.timeBetweenSpawns = 0.2f;
    s.player = r.player;
    r.player->setPosition({0, 1, 0});
  });
  t.frames(5);
  EXPECT_FALSE(t.spawner->After) << "exactly at the threshold: closed";
  EXPECT_TRUE(t.spawner->AfterZ);
  EXPECT_TRUE(t.made.empty());
  t.player->setPosition({-0.01f, 1, 0});
  t.frames(1);
  EXPECT_TRUE(t.spawner->After);
  EXPECT_EQ(t.made.size(), 1u);
  t.player->setPosition({5, 1, 0});
  t.run(1);
  EXPECT_TRUE(t.spawner->AfterX) << "gates never close again";
  EXPECT_GT(t.made.size(), 2u);
}

// The start delay runs from the spawner's start, not from its gate: a single
// spawner whose gate opens after the delay has run spawns on that frame.
TEST(SpawnMegaTest, TheStartDelayCountsFromTheStartNotFromTheGate) {
  Spawner t([](Spawner& r, SpawnMega& s) {
    s.singleSpawn = true;
    s.singleSpawnTime = 1;
    s.startAtSpecificX = true;
    s.lessThanX = true;
    s.XStartSpawn = 0;
    s.player = r.player;
  });
  t.run(3);
  EXPECT_TRUE(t.made.empty()) << "the gate is still closed, the delay long over";
  t.player->setPosition({-1, 1, 0});
  t.frames(1);
  EXPECT_EQ(t.made.size(), 1u);
}

TEST(SpawnMegaTest, NothingIsSpawnedWhileIsDeadHoldsOrSpawnIsClear) {
  Spawner t([](Spawner& r, SpawnMega& s) {
    s.waitForDead = true;
    s.relativeToPlayer = true;
    s.relativeToPlayerX = true;
    s.player = r.player;
    s.timeBetweenSpawns = 0.5f;
  });
  SpawnMega::isDead = true;
  t.player->setPosition({3, 1, 0});
  t.run(1);
  EXPECT_TRUE(t.made.empty());
  EXPECT_EQ(t.spawner->playerTrans, 0.f) << "offsets are not followed either";
  SpawnMega::isDead = false;
  t.frames(1);
  ASSERT_EQ(t.made.size(), 1u);
  EXPECT_EQ(t.spawner->playerTrans, 3.f);
  EXPECT_EQ(t.made[0]->position().x, 3.f);

  t.spawner->Spawn = false;
  t.player->setPosition({9, 1, 0});
  t.run(2);
  EXPECT_EQ(t.made.size(), 1u);
}

TEST(SpawnMegaTest, WithoutFollowingThePlayerTheSceneOffsetsAreWiped) {
  Spawner t([](Spawner&, SpawnMega& s) {
    s.playerTrans = 4;
    s.playerTransY = 5;
    s.relativeToPlayerY = true;
    s.specificSpawnPoint = {1, 1, 1};
    s.timeBetweenSpawns = 10;
  });
  t.frames(1);
  ASSERT_EQ(t.made.size(), 1u);
  EXPECT_EQ(t.made[0]->position(), Vec3(1, 1, 1));
  EXPECT_FALSE(t.spawner->relativeToPlayerY);
}

TEST(SpawnMegaTest, TheDrawPicksAmongTheFirstCandidatesOrKeepsObSingle) {
  // Three candidates: each about a third of 300 copies.
  Spawner three([](Spawner& r, SpawnMega& s) {
    s.WaveSpawning = true;
    s.numberOfWaves = 1;
    s.numberOfObjectsInWave = 300;
    s.numberOfObjects = 3;
    s.ObSingle1 = r.ground;
    s.ObSingle2 = r.pad;
    s.ObSingle3 = r.boost;
    s.ObSingle4 = r.ground;  // never drawn
  });
  three.frames(1);
  std::map<std::string, int> counts;
  for (Object* o : three.made) ++counts[o->name()];
  ASSERT_EQ(three.made.size(), 300u);
  for (const char* name : {"Ground", "JumpPad", "SpeedBoost"}) {
    EXPECT_GT(counts[name], 70) << name;
    EXPECT_LT(counts[name], 130) << name;
  }
  // None: always ObSingle.
  Spawner none([](Spawner& r, SpawnMega& s) {
    s.ObSingle = r.pad;
    s.ObSingle1 = r.boost;
    s.WaveSpawning = true;
    s.numberOfWaves = 1;
    s.numberOfObjectsInWave = 20;
  });
  none.frames(1);
  for (Object* o : none.made) EXPECT_EQ(o->name(), "JumpPad");
  Spawner twelve([](Spawner& r, SpawnMega& s) {
    s.numberOfObjects = 12;
    s.ObSingle = r.boost;
    for (Asset<Template>* a : {&s.ObSingle1, &s.ObSingle2, &s.ObSingle3, &s.ObSingle4, &s.ObSingle5, &s.ObSingle6,
                               &s.ObSingle7, &s.ObSingle8, &s.ObSingle9, &s.ObSingle10})
      *a = r.ground;
    s.WaveSpawning = true;
    s.numberOfWaves = 1;
    s.numberOfObjectsInWave = 200;
  });
  twelve.frames(1);
  ASSERT_EQ(twelve.made.size(), 200u);
  // Draws of 10 and 11 keep the template before them: the scene's ObSingle
  // until the first draw below 10, a candidate after it.
  auto firstGround =
      std::find_if(twelve.made.begin(), twelve.made.end(), [](Object* o) { return o->name() == "Ground"; });
  ASSERT_NE(firstGround, twelve.made.end());
  for (auto it = twelve.made.begin(); it != twelve.made.end(); ++it)
    EXPECT_EQ((*it)->name(), it < firstGround ? "SpeedBoost" : "Ground");
}

TEST(SpawnMegaTest, TheSameSeedSpawnsAtTheSamePlacesAndAnotherSeedElsewhere) {
  auto places = [](std::uint64_t seed) {
    Spawner t(
        [](Spawner&, SpawnMega& s) {
          placeAreas(s);
          s.SpawnRandomly = true;
          s.RandomspawnBetweenTime = true;
          s.randomTimeBetweenSpawnsMin = 0.1f;
          s.randomTimeBetweenSpawnsMax = 0.4f;
        },
        seed);
    t.run(3);
    std::vector<Vec3> out;
    for (Object* o : t.made) out.push_back(o->position());
    return out;
  };
  const std::vector<Vec3> a = places(3), b = places(3), c = places(4);
  ASSERT_GT(a.size(), 5u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(SpawnMegaTest, ASpawnerWithoutItsTemplatesSaysSoAndSpawnsNothing) {
  Spawner t([](Spawner& r, SpawnMega& s) {
    s.numberOfObjects = 3;
    s.ObSingle1 = r.ground;
    s.ObSingle = {};
    s.startAtSpecificY = true;
    s.moreThanY = true;
  });
  t.run(1);
  EXPECT_TRUE(t.made.empty());
  EXPECT_EQ(errorLines(t.w.log()),
            (std::vector<std::string>{
                "/Spawner SpawnMega.ObSingle2: not set; numberOfObjects 3 draws ObSingle1 to ObSingle3 (set a "
                "template); SpawnMega.ObSingle3: not set; numberOfObjects 3 draws ObSingle1 to ObSingle3 (set a "
                "template); SpawnMega.player: not set; the position gates read the player's position (set the player "
                "object); SpawnMega does nothing"}));
}

// The junk the droppers rain is destroyed when it reaches the floor, not kept
// hidden: a minute of it leaves only the pieces still in the air.
TEST(SpawnMegaTest, AMinuteOfRainedJunkLeavesOnlyThePiecesInTheAir) {
  Spawner r([](Spawner& r, SpawnMega& s) {
    s.ObSingle = r.load("templates/Junk.json");
    s.timeBetweenSpawns = 0.25f;
    s.debugMode = false;
  });
  r.w.frames(3000);
  int junk = 0;
  for (Object* o : r.w.scene->allObjects()) junk += o->name() == "Junk" ? 1 : 0;
  EXPECT_GE(junk, 7) << "falling for 2 s, one every 0.25 s";
  EXPECT_LE(junk, 9);
}

}  // namespace
}  // namespace vl::test
