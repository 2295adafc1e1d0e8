// The demo scene HazardsDemo: it validates and is listed, and its walk-through
// tells its story frame by frame (the lava kills and goes back at the
// respawn, the hammer's strikes throw sparks, the slow-motion zone slows the
// game and its stop volume restores it, the spawners make their copies), the
// same in process and in the dump of a headless replay, and the same again
// from the same seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "Runner.hpp"
#include "hazards/LavaMoveUp.hpp"
#include "hazards/SlowMotionTime.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scenes/SceneList.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = "HazardsDemo";
constexpr int kFrames = 800;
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
};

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
  for (int f = 0; f < kFrames; ++f) {
    w.beginInput();
    EXPECT_TRUE(demo.apply(t.frameCount()).empty());
    w.step();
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
  EXPECT_NE(a.cratePlaces, run(6).cratePlaces) << "another seed drops the crates elsewhere";
}

// The replay as the command line runs it: its dump tells how the walk ended.
TEST(HazardsDemo, HeadlessReplayDumpShowsTheRespawnTheRestoredTimeAndTheCopies) {
  struct TempDir {
    fs::path path = fs::temp_directory_path() / ("vaultline-hazards-" + std::to_string(::getpid()));
    TempDir() {
      fs::remove_all(path);
      fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
  } temp;
  Options o;
  o.headless = true;
  o.scene = kScene;
  o.frames = kFrames;
  o.dt = kDt;
  o.input = kDemo;
  o.assets = VL_TEST_ASSETS;
  o.dataDir = temp.path / "data";
  o.dump = temp.path / "out.json";
  ASSERT_EQ(run(o, "vaultline"), 0);
  nlohmann::json d = nlohmann::json::parse(std::ifstream(o.dump));
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  EXPECT_EQ(d["timeScale"], 1);
  EXPECT_NEAR(d["fixedDeltaTime"].get<double>(), 0.02, 1e-6);
  int copies = 0;
  nlohmann::json lava, zone;
  for (const auto& obj : d["objects"]) {
    const std::string path = obj["path"];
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
}

}  // namespace
}  // namespace vl::test
