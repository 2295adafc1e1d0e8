// The demo scene HazardsDemo: it validates and is listed, and its walk-through
// tells its story frame by frame (the lava kills and goes back at the
// respawn, the hammer's strikes throw sparks, the slow-motion zone slows the
// game and its stop volume restores it, the spawners make their copies, the
// trampoline bounces, the shuttle and the turntable carry the player, the
// magnet pulls its crates, the water floats its own, the chaser runs after
// the player), the same in process and in the dump of a headless replay, and
// the same again from the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "HeadlessRun.hpp"
#include "Runner.hpp"
#include "hazards/LavaMoveUp.hpp"
#include "hazards/ObjectShake.hpp"
#include "hazards/SlowMotionTime.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/ui/UiImage.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = "HazardsDemo";
constexpr int kFrames = 1700;
constexpr double kDt = 0.02;
const fs::path kDemo = fs::path(VL_TEST_ASSETS) / "input" / "HazardsDemo-demo.input";

std::vector<std::string> errorLines(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

int crates(Scene& s) {
  int n = 0;
  for (Object* o : s.roots()) n += o->name() == "Crate" || o->name() == "KinematicCrate";
  return n;
}

TEST(HazardsDemo, ValidatesAndIsListed) {
  GameWorld w;
  SceneListLoad list = SceneList::load(w.engine.assets());
  ASSERT_TRUE(list) << ::testing::PrintToString(list.errors);
  EXPECT_EQ(validateAll(list.list, w.engine.assets()), std::vector<std::string>{});
  const std::vector<std::string> names = w.engine.scenes().names();
  EXPECT_NE(std::find(names.begin(), names.end(), kScene), names.end());
}

// What the walk-through shows, frame by frame, with the positions of every
// crate at the end (for comparing runs).
struct Story {
  int death = -1, respawn = -1, slowed = -1, restored = -1, sparks = -1;
  float lavaRiseBeforeDeath = 0;
  bool lavaFrozenWhileDead = true, lavaBackAtRespawn = false;
  int strikes = 0;
  std::vector<Vec3> cratePlaces;
  // The level objects' part of the walk.
  int bounce = -1;  // the trampoline's "JUMP"
  int shuttleFirst = -1, shuttleLast = -1, turntableFirst = -1, turntableLast = -1;
  float carriedStill = 0;      // how far the shuttle carried the player standing still
  float turned = 0;            // degrees the turntable turned the player's facing
  float chaserNearest = 1e9f;  // closest the chaser came to the player
  float highestFloat = 0;      // highest a crate of the pool floated
  bool signHiddenAt2s = false, rockShook = false;
  std::vector<Vec3> padCratePlaces;  // the magnet's and the pool's crates at the end
};

Object* containerParent(Object* player) { return player->parent() ? player->parent()->parent() : nullptr; }

Story play(GameWorld& w) {
  Story story;
  InputScriptParse parse = loadInputScript(kDemo);
  EXPECT_TRUE(parse.script) << parse.error;
  if (!parse.script) return story;
  InputScriptPlayer demo(std::move(*parse.script), w.input());
  Scene& s = *w.scene;
  Object* player = s.findWithTag("Player");
  auto* health = player->getComponent<PlayerHealth>();
  auto* controller = player->getComponent<Pure_FPP_Controller>();
  auto* lava = s.findPath("/LavaPad/Lava")->getComponent<LavaMoveUp>();
  Object* lavaObject = &lava->object();
  const Vec3 lavaStart = lavaObject->position();
  auto* sparks = s.findPath("/HammerPad/Hammer/Head/Sparks")->getComponent<ParticleEmitter>();
  auto* zone = s.findPath("/SlowPad/Zone")->getComponent<SlowMotionTime>();
  Object* tint = s.findPath("/SlowMotionEffect");
  Time& t = w.time();
  Vec3 frozenAt{0};
  bool sparksShown = false;
  Object* shuttle = s.findPath("/LiftPad/Shuttle");
  Object* turntable = s.findPath("/TurntablePad/Turntable");
  Object* chaser = s.findPath("/ChaserPad/Chaser");
  Object* sign = s.findPath("/EffectsPad/Sign");
  auto* rock = s.findPath("/EffectsPad/Rock")->getComponent<ObjectShake>();
  std::vector<Object*> pulled, floated;
  for (const char* c : {"Crate1", "Crate2", "Crate3"}) pulled.push_back(s.findPath(std::string("/MagnetPad/") + c));
  for (const char* c : {"Float1", "Float2", "Float3"}) floated.push_back(s.findPath(std::string("/WaterPad/") + c));
  Vec3 boardedAt{0};
  float yawOnBoarding = 0;
  for (int f = 0; f < kFrames; ++f) {
    w.beginInput();
    EXPECT_TRUE(demo.apply(t.frameCount()).empty());
    w.step();
    Object* ridden = containerParent(player);
    if (ridden == shuttle) {
      if (story.shuttleFirst < 0) story.shuttleFirst = f;
      story.shuttleLast = f;
      // Standing still from the step on board to the walk off.
      if (f == 1170) boardedAt = player->position();
      if (f == 1275) story.carriedStill = player->position().z - boardedAt.z;
    }
    if (ridden == turntable) {
      if (story.turntableFirst < 0) {
        story.turntableFirst = f;
        yawOnBoarding = player->eulerAngles().y;
      }
      story.turntableLast = f;
      if (f == 1559) story.turned = std::remainder(player->eulerAngles().y - yawOnBoarding + 360.f, 360.f);
    }
    if (story.bounce < 0 && w.log().count("JUMP") > 0) story.bounce = f;
    story.chaserNearest = std::min(story.chaserNearest, glm::length(chaser->position() - player->position()));
    for (Object* c : floated) story.highestFloat = std::max(story.highestFloat, c->position().y);
    if (f == 101) story.signHiddenAt2s = !sign->activeSelf();
    if (rock->type().field("temp_shake_intensity")->get(*rock).as<float>() > 0) story.rockShook = true;
    if (story.death < 0 && health->isPlayerDie) {
      story.death = f;
      frozenAt = lavaObject->position();
      story.lavaRiseBeforeDeath = frozenAt.y - lavaStart.y;
    }
    if (story.death >= 0 && story.respawn < 0) {
      if (health->isLiveActive) {
        story.respawn = f;
      } else if (f > story.death + 1 && lavaObject->position() != frozenAt) {
        story.lavaFrozenWhileDead = false;
      }
    }
    if (story.respawn >= 0 && f == story.respawn + 1) story.lavaBackAtRespawn = lavaObject->position() == lavaStart;
    const bool shown = sparks->object().activeInHierarchy();
    if (shown && !sparksShown) {
      ++story.strikes;
      if (story.sparks < 0 && sparks->aliveCount() > 0) story.sparks = f;
    }
    sparksShown = shown;
    if (story.slowed < 0 && t.timeScale() == 0.05f) {
      story.slowed = f;
      EXPECT_FLOAT_EQ(t.fixedDeltaTime(), 0.001f);
      EXPECT_FLOAT_EQ(controller->Gravity, 0.3f);
      EXPECT_FLOAT_EQ(*zone->mixer->getFloat("SoundsPitch"), 0.7f);
      EXPECT_TRUE(tint->activeSelf());
    }
    if (story.slowed >= 0 && story.restored < 0 && t.timeScale() == 1.f) {
      story.restored = f;
      EXPECT_FLOAT_EQ(t.fixedDeltaTime(), 0.02f);
      EXPECT_FLOAT_EQ(controller->Gravity, 0.8f);
      EXPECT_FLOAT_EQ(*zone->mixer->getFloat("SoundsPitch"), 1.f);
      EXPECT_FALSE(tint->activeSelf());
      EXPECT_LT(player->position().z, 24.f) << "restored by the stop volume, inside the zone";
    }
  }
  for (Object* o : s.roots())
    if (o->name() == "Crate" || o->name() == "KinematicCrate") story.cratePlaces.push_back(o->position());
  for (const auto& group : {pulled, floated})
    for (Object* c : group) story.padCratePlaces.push_back(c->position());
  return story;
}

TEST(HazardsDemo, TheWalkThroughIsKilledByLavaRespawnsIsSlowedAndRestoredPastTheSpawners) {
  GameWorld w;
  w.dt = kDt;
  ASSERT_TRUE(w.load(kScene));
  Story story = play(w);
  Scene& s = *w.scene;

  ASSERT_GT(story.death, 60) << "never died in the lava";
  EXPECT_GT(story.lavaRiseBeforeDeath, 0.f) << "the lava rose before the death";
  EXPECT_TRUE(story.lavaFrozenWhileDead);
  ASSERT_GT(story.respawn, story.death);
  EXPECT_NEAR((story.respawn - story.death) * kDt, 1.4, kDt + 1e-9);
  EXPECT_TRUE(story.lavaBackAtRespawn) << "the lava goes back to its start at the respawn";
  EXPECT_EQ(w.log().count("die"), 1);

  EXPECT_GE(story.strikes, 5) << "the hammer strikes every 2 s of game time";
  EXPECT_GE(story.sparks, 0) << "its strikes throw sparks";

  ASSERT_GT(story.slowed, story.respawn) << "never slowed";
  ASSERT_GT(story.restored, story.slowed) << "never restored";
  // One unit at a twentieth of walking speed: about 3.3 real seconds.
  EXPECT_NEAR((story.restored - story.slowed) * kDt, 3.3, 0.5);

  Object* player = s.findWithTag("Player");
  EXPECT_GT(player->position().z, 46.f) << "walked past the spawners";
  auto spawner = [&](const std::string& name) { return s.findPath("/SpawnPad/" + name)->getComponent<SpawnMega>(); };
  EXPECT_EQ(spawner("WavesInBox")->exactWave, 3.f);
  EXPECT_EQ(spawner("WavesInBox")->WaveStatus, "Wave 3/3");
  EXPECT_EQ(spawner("WavesInRectangle")->exactWave, 2.f);
  int kinematic = 0;
  for (Object* o : s.roots()) kinematic += o->name() == "KinematicCrate";
  EXPECT_EQ(kinematic, 1) << "the single spawner spawned once";
  // Interval ones, 2 + 3 + 4 in the box's waves, 3 + 3 in the rectangle's.
  EXPECT_GT(crates(s), 25);

  // The level objects.
  EXPECT_GT(story.bounce, story.restored) << "bounced on the trampoline";
  ASSERT_GT(story.shuttleFirst, story.bounce) << "never boarded the shuttle";
  EXPECT_GT(story.carriedStill, 2.5f) << "carried over the ditch without a step of its own";
  EXPECT_GT(story.shuttleLast - story.shuttleFirst, 100);
  ASSERT_GT(story.turntableFirst, story.shuttleLast) << "never got onto the turntable";
  EXPECT_GT(std::abs(story.turned), 100.f) << "turned with the turntable";
  EXPECT_EQ(player->parent()->parent(), nullptr) << "the container is back at the top of the scene";
  EXPECT_GT(player->position().y, 1.f) << "and stands on the ground";
  EXPECT_LT(story.chaserNearest, 3.f) << "the chaser ran up to the player";
  EXPECT_GT(glm::length(s.findPath("/ChaserPad/Chaser")->position() - Vec3(-5, 0, 109)), 3.f) << "and after them";
  EXPECT_TRUE(s.findPath("/ChaserPad/Chaser/Model")->getComponent<Animator>()->getBool("isRun"));
  const Vec3 magnet = s.findPath("/MagnetPad/Magnet")->position();
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_LT(glm::length(story.padCratePlaces[i] - magnet), 2.5f) << "crate " << i + 1 << " pulled in";
  EXPECT_GT(story.highestFloat, 2.f) << "the pool's crates float up";
  EXPECT_TRUE(story.signHiddenAt2s);
  EXPECT_TRUE(story.rockShook);
  EXPECT_GT(s.findPath("/ScrollingImage/Strip")->getComponent<UiImage>()->mainTextureOffset().y, 0.f);
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});
}

TEST(HazardsDemo, TheSameSeedGivesTheSameRun) {
  auto run = [](std::uint64_t seed) {
    GameWorld w("Test", seed);
    w.dt = kDt;
    EXPECT_TRUE(w.load(kScene));
    return play(w);
  };
  const Story a = run(5), b = run(5);
  EXPECT_EQ(a.death, b.death);
  EXPECT_EQ(a.slowed, b.slowed);
  EXPECT_EQ(a.cratePlaces, b.cratePlaces);
  EXPECT_EQ(a.padCratePlaces, b.padCratePlaces);
  EXPECT_EQ(a.shuttleFirst, b.shuttleFirst);
  EXPECT_EQ(a.turned, b.turned);
  EXPECT_NE(a.cratePlaces, run(6).cratePlaces) << "another seed drops the crates elsewhere";
}

// The replay as the command line runs it: its dump tells how the walk ended.
TEST(HazardsDemo, HeadlessReplayDumpShowsTheRespawnTheRestoredTimeAndTheCopies) {
  const test::RunFolder folder;
  ASSERT_EQ(run(folder.headless(kScene, kFrames, kDemo), "vaultline"), 0);
  const nlohmann::json d = folder.dump();
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  EXPECT_EQ(d["timeScale"], 1);
  EXPECT_NEAR(d["fixedDeltaTime"].get<double>(), 0.02, 1e-6);
  int copies = 0;
  nlohmann::json lava, zone, shuttle, player;
  for (const auto& obj : d["objects"]) {
    const std::string path = obj["path"];
    if (path == "/LiftPad/Shuttle") shuttle = obj["components"]["WaypointController"];
    if (obj["tag"] == "Player") player = obj;
    copies += path == "/Crate" || path == "/KinematicCrate";
    if (path == "/LavaPad/Lava") lava = obj["components"]["LavaMoveUp"];
    if (path == "/SlowPad/Zone") zone = obj["components"]["SlowMotionTime"];
  }
  EXPECT_GT(copies, 25);
  ASSERT_TRUE(lava.is_object());
  EXPECT_EQ(lava["isStopMove"], false) << "rising again after the respawn";
  ASSERT_TRUE(zone.is_object());
  EXPECT_EQ(zone["playerSlow"], false);
  EXPECT_EQ(std::count(d["log"].begin(), d["log"].end(), "die"), 1);
  EXPECT_EQ(std::count(d["log"].begin(), d["log"].end(), "JUMP"), 1);
  ASSERT_TRUE(shuttle.is_object());
  EXPECT_TRUE(shuttle.contains("targetWaypointIndex")) << "working state in the dump";
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["path"], "/PlayerContainer/Player") << "off the turntable, at the top of the scene";
}

}  // namespace
}  // namespace vl::test
