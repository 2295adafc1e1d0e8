#pragma once
// A general spawner, set up by flags and numbers alone. It copies object
// templates one at a time at an interval, once after a delay, or in waves
// that grow from wave to wave; at a fixed point, at a random place in a box,
// or in a rectangle of the plane z = 0; offset on chosen axes by the player's
// position; only once its gates are open (a clock time, the player past a
// coordinate); and, when told to, never while the shared isDead is set. Every
// copy is an object of the scene; the spawner keeps no reference to it. All
// waits are timed routines in scaled game time.
//
//   case  singleSpawn  WaveSpawning  SpawnRandomly  notZ  spawns
//   1     no           no            no             -     one at the point, then waits timeBetweenSpawns
//   2     no           yes           no             -     a wave at the point, then waits timeBetweenWaves
//   3     no           yes           yes            no    a wave in the box
//   4     no           yes           yes            yes   a wave in the rectangle
//   5     yes          -             no             -     one at the point, once
//   6     yes          -             yes            no    one in the box, once
//   7     yes          -             yes            yes   one in the rectangle, once
//   8     no           no            yes            no    one in the box, then waits timeBetweenSpawns
//   9     no           no            yes            yes   one in the rectangle, then waits
//
// Every field is public and may be set in the scene; those without a default
// below start at 0, false or empty. Counts of waves and of copies are floats.

#include <array>
#include <string>

#include "platform/app_services/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/scenes/Template.hpp"

namespace vl {

class SpawnMega : public Component {
 public:
  // Templates.
  /// The template the next spawn copies; Randomize overwrites it.
  Asset<Template> ObSingle;
  /// Candidates for ObSingle.
  Asset<Template> ObSingle1, ObSingle2, ObSingle3, ObSingle4, ObSingle5, ObSingle6, ObSingle7, ObSingle8, ObSingle9,
      ObSingle10;
  /// How many candidates take part (1: ObSingle1 only … 10: all); 0: always the scene's ObSingle.
  int numberOfObjects = 0;
  /// Index drawn by the last Randomize.
  int rand = 0;

  // Timing, seconds.
  /// Pause after a spawn in the interval modes.
  float timeBetweenSpawns = 0;
  /// Redraw timeBetweenSpawns before every spawn, from the range below.
  bool RandomspawnBetweenTime = false;
  float randomTimeBetweenSpawnsMin = 0, randomTimeBetweenSpawnsMax = 0;
  /// Pause after a wave.
  float timeBetweenWaves = 0;
  /// Redraw timeBetweenWaves before every spawn, from the range below.
  bool RandomspawnBetweenWavesTime = false;
  float randomTimeBetweenWavesMin = 0, randomTimeBetweenWavesMax = 0;
  /// Wait before the first wave.
  float delayOnFirstWave = 0;
  /// Wait before spawning at all, and the time of the time gate (since the level started).
  float singleSpawnTime = 0;

  // Waves.
  /// Last wave number that may still be spawned; default 0 (no wave ever).
  float numberOfWaves = 0;
  /// Size of the next wave: n copies when whole, the next whole number above otherwise; default 0.
  float numberOfObjectsInWave = 0;
  /// Growth of the wave size after each wave; default 0.
  float waveIncrement = 0;
  /// Draw the growth from [waveIncrementMin, waveIncrementMax], rounded half to even; default false.
  bool randomIncrement = false;
  float waveIncrementMin = 0, waveIncrementMax = 0;
  /// Number of the next wave; default 1.
  float currentWave = 1;
  /// Waves spawned so far; default 0.
  float exactWave = 0;
  /// "Wave " + exactWave + "/" + numberOfWaves after each wave; default empty.
  std::string WaveStatus;

  // Mode flags.
  /// Master switch.
  bool Spawn = false;
  bool singleSpawn = false;
  bool WaveSpawning = false;
  bool SpawnRandomly = false;
  /// Random places in the rectangle instead of the box.
  bool notZ = false;
  /// Spawn nothing while isDead is set.
  bool waitForDead = false;
  /// Log the case's line for every copy.
  bool debugMode = false;

  // Gates.
  /// The time gate is used; default false.
  bool startSpawnAfterTime = false;
  /// The time gate is open; default true.
  bool spawnAfterTime = true;
  /// The position gate of that axis is used; default false.
  bool startAtSpecificX = false, startAtSpecificY = false, startAtSpecificZ = false;
  /// The axis's gate opens when the player's coordinate is below / above its threshold; default false.
  bool lessThanX = false, moreThanX = false, lessThanY = false, moreThanY = false, lessThanZ = false, moreThanZ = false;
  /// Thresholds; default 0.
  float XStartSpawn = 0, YStartSpawn = 0, ZStartSpawn = 0;
  /// The gate of that axis is open; default true.
  bool AfterX = true, AfterY = true, AfterZ = true;
  /// All gates are open: spawning may happen; default true.
  bool After = true;

  // Placement.
  /// The player the gates and offsets read; required when either is used.
  Ref<Object> player;
  /// The fixed spawn point.
  Vec3 specificSpawnPoint{0};
  /// Corners of the random box.
  Vec3 spawnMinLocation3{0}, spawnMaxLocation3{0};
  /// Corners of the random rectangle (z = 0).
  Vec2 spawnMinLocation2{0}, spawnMaxLocation2{0};
  /// The offsets follow the player.
  bool relativeToPlayer = false;
  bool relativeToPlayerX = false, relativeToPlayerY = false, relativeToPlayerZ = false;
  /// Offsets added to x, y and z of every spawn place.
  float playerTrans = 0, playerTransY = 0, playerTransZ = 0;
  /// Orientation of every copy, degrees about x, y and z.
  Vec3 rotation{0};

  /// Shared by every spawner for the whole program; the two-dimensional
  /// prototype sets it when its player dies and clears it before reloading.
  static bool isDead;

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<SpawnMega>& t);

 private:
  enum class Place { Point, Box, Rectangle };

  void Randomize();
  /// ObSingle1 … ObSingle10.
  std::array<const Asset<Template>*, 10> candidates() const;
  Routine singleSpawnDelay();
  Routine initialWaveDelay();
  Routine resetSpawn();
  Routine resetSpawnWaves();
  Routine clearAfter(float seconds);
  void spawnOne(int diagnosticCase, Place where);
  void wave(int diagnosticCase, Place where);
  bool openGate(bool used, bool less, bool more, float coordinate, float threshold) const;
  bool isDeadNow() const { return isDead; }
  void checkValues(std::vector<FieldProblem>& out) const;

  /// A spawn or wave happened or a start delay runs: no spawning until a routine clears it.
  bool waitToSpawn = false;
  Random random_;
  bool sound_ = false;
  bool waveCapLogged_ = false;
  /// The game time when the level started: a level started again waits as long again.
  double levelStart_ = 0;
};

}  // namespace vl
