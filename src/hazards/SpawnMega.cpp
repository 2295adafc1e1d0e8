/*
 * Makes copies of templates in one of three modes: a single copy, growing waves or a steady
 * stream. start settles the gates and any first delay; update then opens gates, refreshes the
 * player offsets and picks the mode, with singleSpawn taking precedence over WaveSpawning. The
 * modes end in spawnOne, which draws the template and works out the place. waitToSpawn is the
 * shared brake: spawning sets it, and a routine built on clearAfter releases it.
 */
#include "hazards/SpawnMega.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl {

// Static, so one flag serves all spawners; those with waitForDead set hold back while it is true.
bool SpawnMega::isDead = false;

namespace {

// A wave of more copies than this is cut short (and said so once): a scene
// value such as 1e9 must not freeze the game in one frame.
constexpr int kMaxWave = 10000;

// Indexed by the case number minus one, so spawnOne must be given a number from 1 to 9.
const char* const kCaseLines[9] = {
    "1st Instantiate, Conditions Being Met: not spawnrandomly, not single spawn, not wave spawning, after, and not "
    "waittospawn",
    "2nd Instantiate, Conditions Being Met: not spawnrandomly, not single spawn,  wave spawning, after, and not "
    "waittospawn, current waves <= numWaves",
    "3rd Instantiate, Conditions Being Met:  not single spawn, wavespawning, spawnrandomly, after, "
    "currentwave<=numwaves, not waittospawn, not not z",
    "4th Instantiate, Conditions Being Met:  not single spawn, wavespawning, spawnrandomly, after, "
    "currentwave<=numwaves, not waittospawn, not z",
    "5th Instantiate, Conditions Being Met: single spawn, after, not spawn randomly, not waittospawn",
    "6th Instantiate, Conditions Being Met: singlespawn, after, spawn randomly, waittospawn ",
    "7th Instantiate, Conditions Being Met: singlespawn, after, spawn randomly, waittospawn and not Z",
    "8th Instantiate, Conditions Being Met: spawnrandomly, not single spawn, not wave spawning, after, and not "
    "waittospawn",
    "9th Instantiate, Conditions Being Met: spawnrandomly, not single spawn, not wave spawning, after, and not "
    "waittospawn, not Z",
};

// General number format with at most 7 significant digits: 1, 2.5, 1e+07.
std::string number(float v) {
  // Seven digits with sign, point and exponent fit well within 32 characters, terminator included.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", double(v));
  return text;
}

}  // namespace

void SpawnMega::awake() {
  sound_ = sceneValuesSound(*this);
  // The stream is keyed by the scene seed and this object's path and kept as a member, so draws
  // made by other spawners do not shift this one's sequence.
  random_ = Random::named(scene().seed(), object().path());
  // The time gate in update measures from this moment, not from the start of the game.
  levelStart_ = time().time();
}

void SpawnMega::start() {
  if (!sound_) return;
  // One used position gate closes all the axes first, even those the scene had marked open; axes
  // without a gate are opened again below.
  if (startAtSpecificX || startAtSpecificY || startAtSpecificZ) After = AfterX = AfterY = AfterZ = false;
  if (startSpawnAfterTime) spawnAfterTime = false;
  // A nonzero singleSpawnTime holds back the wave and repeating modes too, not just a single
  // spawner.
  if (singleSpawn || singleSpawnTime != 0) {
    waitToSpawn = true;
    startRoutine(singleSpawnDelay(), "singleSpawnDelay");
  }
  // An axis whose gate has no direction counts as open.
  if (startAtSpecificX && !lessThanX && !moreThanX) startAtSpecificX = false;
  if (startAtSpecificY && !lessThanY && !moreThanY) startAtSpecificY = false;
  if (startAtSpecificZ && !lessThanZ && !moreThanZ) startAtSpecificZ = false;
  // Counts only flags the scene data left true; an axis opened by the lines below reaches After
  // through update instead.
  if (AfterX && AfterY && AfterZ && spawnAfterTime) After = true;
  if (!startAtSpecificX) AfterX = true;
  if (!startAtSpecificY) AfterY = true;
  if (!startAtSpecificZ) AfterZ = true;
  if (!startSpawnAfterTime) spawnAfterTime = true;
  if (delayOnFirstWave > 0 && WaveSpawning) {
    waitToSpawn = true;
    // The time gate in update compares with this field, so it shortens to 0 as well. A
    // singleSpawnDelay started above keeps its own length, and if both delays run, the shorter one
    // releases the brake.
    singleSpawnTime = 0;
    startRoutine(initialWaveDelay(), "initialWaveDelay");
  }
}

// The seconds are passed by value, so a wait keeps the length it began with even when Randomize
// redraws the field meanwhile.
Routine SpawnMega::clearAfter(float seconds) {
  co_await WaitSeconds{seconds};
  waitToSpawn = false;
  // The first wait to end wins; the others waiting are dropped.
  stopAllRoutines();
}

Routine SpawnMega::singleSpawnDelay() { return clearAfter(singleSpawnTime); }
Routine SpawnMega::initialWaveDelay() { return clearAfter(delayOnFirstWave); }
Routine SpawnMega::resetSpawn() { return clearAfter(timeBetweenSpawns); }
Routine SpawnMega::resetSpawnWaves() { return clearAfter(timeBetweenWaves); }

// Both comparisons are strict: with threshold 5 and both directions set, 4.9 and 5.1 open the gate
// but exactly 5 does not.
bool SpawnMega::openGate(bool used, bool less, bool more, float coordinate, float threshold) const {
  return used && ((less && coordinate < threshold) || (more && coordinate > threshold));
}

void SpawnMega::update() {
  if (!sound_) return;
  if (startSpawnAfterTime && !spawnAfterTime && time().time() - levelStart_ > double(singleSpawnTime))
    spawnAfterTime = true;
  // Gates only ever open.
  if (Object* p = player.get()) {
    const Vec3 at = p->position();
    if (openGate(startAtSpecificX, lessThanX, moreThanX, at.x, XStartSpawn)) AfterX = true;
    if (openGate(startAtSpecificY, lessThanY, moreThanY, at.y, YStartSpawn)) AfterY = true;
    if (openGate(startAtSpecificZ, lessThanZ, moreThanZ, at.z, ZStartSpawn)) AfterZ = true;
  }
  if (!After && AfterX && AfterY && AfterZ && spawnAfterTime) After = true;
  // Tested after the gates, so a spawner that is switched off still records that the player has
  // crossed a threshold.
  if (!Spawn) return;
  if (waitForDead && isDead) return;

  if (relativeToPlayer) {
    if (Object* p = player.get()) {
      const Vec3 at = p->position();
      // An axis that is not followed keeps what its offset already holds, so a value from the
      // scene acts there as a fixed shift.
      if (relativeToPlayerX) playerTrans = at.x;
      if (relativeToPlayerY) playerTransY = at.y;
      if (relativeToPlayerZ) playerTransZ = at.z;
    }
  } else {
    // The axis flags are cleared along with the offsets, so switching relativeToPlayer on later
    // follows no axis until they are set again.
    playerTrans = playerTransY = playerTransZ = 0;
    relativeToPlayerX = relativeToPlayerY = relativeToPlayerZ = false;
  }

  if (!After) return;
  const Place random = notZ ? Place::Rectangle : Place::Box;
  if (singleSpawn) {
    // Nothing clears waitToSpawn after this: a single spawner spawns once.
    if (waitToSpawn) return;
    if (!SpawnRandomly)
      spawnOne(5, Place::Point);
    else
      spawnOne(notZ ? 7 : 6, random);
    waitToSpawn = true;
    return;
  }
  if (WaveSpawning) {
    // The limit is inclusive: with numberOfWaves 3, a currentWave starting at 1 gives three waves
    // and one starting at 0 gives four.
    if (!(currentWave <= numberOfWaves) || waitToSpawn) return;
    if (!SpawnRandomly)
      wave(2, Place::Point);
    else
      wave(notZ ? 4 : 3, random);
    return;
  }
  if (!SpawnRandomly) {
    // While it waits a further wait starts every frame; the first to end clears them all.
    if (!waitToSpawn) spawnOne(1, Place::Point);
    waitToSpawn = true;
    startRoutine(resetSpawn(), "resetSpawn");
    return;
  }
  // Returning here means one wait per copy, unlike the fixed-point branch above, which starts
  // another on each waiting frame.
  if (waitToSpawn) return;
  spawnOne(notZ ? 9 : 8, random);
  waitToSpawn = true;
  startRoutine(resetSpawn(), "resetSpawn");
}

void SpawnMega::wave(int diagnosticCase, Place where) {
  // i - 1 is the number of copies already made, so 2.5 gives three copies (0, 1 and 2 lie below
  // it) and 0 or less gives none.
  for (int i = 1; numberOfObjectsInWave > float(i - 1); ++i) {
    if (i > kMaxWave) {
      if (!waveCapLogged_)
        logSceneProblem(
            *this, "numberOfObjectsInWave",
            number(numberOfObjectsInWave) + " copies in one wave; only " + std::to_string(kMaxWave) + " are made");
      waveCapLogged_ = true;
      break;
    }
    spawnOne(diagnosticCase, where);
  }
  float growth = waveIncrement;
  // Replaces waveIncrement for this wave. In the default rounding mode halves go to the even
  // neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
  if (randomIncrement) growth = std::nearbyint(random_.range(waveIncrementMin, waveIncrementMax));
  // Applied once the copies are made, so it counts from the next wave: 5 with a growth of 2 gives
  // waves of 5, 7 and 9.
  numberOfObjectsInWave += growth;
  currentWave += 1;
  exactWave += 1;
  waitToSpawn = true;
  // exactWave has already been raised, so from 0 the status after the first of five waves reads
  // "Wave 1/5".
  WaveStatus = "Wave " + number(exactWave) + "/" + number(numberOfWaves);
  // With random wave times on, each copy has redrawn timeBetweenWaves, so this wait uses the last
  // copy's draw.
  startRoutine(resetSpawnWaves(), "resetSpawnWaves");
}

void SpawnMega::spawnOne(int diagnosticCase, Place where) {
  // Must come first: it chooses the ObSingle that is instantiated below, and its draws precede the
  // position's in the random stream.
  Randomize();
  if (debugMode) log().info(kCaseLines[diagnosticCase - 1]);
  Vec3 at{0};
  switch (where) {
    case Place::Point: at = specificSpawnPoint + Vec3(playerTrans, playerTransY, playerTransZ); break;
    case Place::Box:
      // Separate statements fix the draw order as x, y, z; as arguments of one call their order
      // would be unspecified.
      at.x = random_.range(spawnMinLocation3.x, spawnMaxLocation3.x) + playerTrans;
      at.y = random_.range(spawnMinLocation3.y, spawnMaxLocation3.y) + playerTransY;
      at.z = random_.range(spawnMinLocation3.z, spawnMaxLocation3.z) + playerTransZ;
      break;
    // Only x and y are drawn; z stays 0 and playerTransZ is not added.
    case Place::Rectangle:
      at.x = random_.range(spawnMinLocation2.x, spawnMaxLocation2.x) + playerTrans;
      at.y = random_.range(spawnMinLocation2.y, spawnMaxLocation2.y) + playerTransY;
      break;
  }
  // The scene check makes sure a drawn template is there; one destroyed
  // since (or a draw past ObSingle10 onto an empty ObSingle) is skipped.
  if (const Template* templ = ObSingle.get()) instantiate(scene(), *templ, at, quatFromEuler(rotation));
}

// Index 0 stands for ObSingle1. The pointers lead to the members themselves, so they see later
// changes and must not outlive the spawner.
std::array<const Asset<Template>*, 10> SpawnMega::candidates() const {
  return {&ObSingle1, &ObSingle2, &ObSingle3, &ObSingle4, &ObSingle5,
          &ObSingle6, &ObSingle7, &ObSingle8, &ObSingle9, &ObSingle10};
}

void SpawnMega::Randomize() {
  // Drawn before the copy is made, so the wait started after that copy already uses the new time.
  if (RandomspawnBetweenTime) timeBetweenSpawns = random_.range(randomTimeBetweenSpawnsMin, randomTimeBetweenSpawnsMax);
  if (RandomspawnBetweenWavesTime)
    timeBetweenWaves = random_.range(randomTimeBetweenWavesMin, randomTimeBetweenWavesMax);
  // The upper end is excluded: numberOfObjects 3 draws 0 to 2 and so picks among ObSingle1 to
  // ObSingle3.
  rand = numberOfObjects == 0 ? 0 : random_.range(0, numberOfObjects);
  if (numberOfObjects == 0) return;
  // Overwrites ObSingle, so a draw of 10 or more repeats the previous choice, or the scene's own
  // template if nothing has been picked yet.
  if (rand >= 0 && rand < 10) ObSingle = *candidates()[std::size_t(rand)];
}

void SpawnMega::checkValues(std::vector<FieldProblem>& out) const {
  if (!Spawn) return;
  const auto candidate = candidates();
  // Capped at 10, the number of candidates; a count of 0 skips the loop and leaves ObSingle to the
  // test after it.
  const int drawn = numberOfObjects < 0 ? 1 : std::min(numberOfObjects, 10);
  for (int i = 0; i < drawn; ++i)
    if (!*candidate[std::size_t(i)])
      out.push_back({"ObSingle" + std::to_string(i + 1), "not set; numberOfObjects " + std::to_string(numberOfObjects) +
                                                             " draws ObSingle1 to ObSingle" + std::to_string(drawn) +
                                                             " (set a template)"});
  if (!ObSingle && (numberOfObjects == 0 || numberOfObjects > 10))
    out.push_back({"ObSingle", numberOfObjects == 0
                                   ? "not set; with numberOfObjects 0 every copy is of ObSingle (set a template)"
                                   : "not set; a draw of 10 or more keeps ObSingle (set a template)"});
  // A gate without a direction does not count, because start opens that axis without needing the
  // player's position.
  const bool gates = (startAtSpecificX && (lessThanX || moreThanX)) || (startAtSpecificY && (lessThanY || moreThanY)) ||
                     (startAtSpecificZ && (lessThanZ || moreThanZ));
  const bool follows = relativeToPlayer && (relativeToPlayerX || relativeToPlayerY || relativeToPlayerZ);
  if (!player && (gates || follows))
    out.push_back({"player", std::string("not set; the ") + (gates ? "position gates read" : "offsets follow") +
                                 " the player's position (set the player object)"});
}

void SpawnMega::reflect(TypeBuilder<SpawnMega>& t) {
  using S = SpawnMega;
  // The routine names registered at the end match those passed to startRoutine, so a rename has to
  // change both places.
  t.field("ObSingle", &S::ObSingle)
      .field("ObSingle1", &S::ObSingle1)
      .field("ObSingle2", &S::ObSingle2)
      .field("ObSingle3", &S::ObSingle3)
      .field("ObSingle4", &S::ObSingle4)
      .field("ObSingle5", &S::ObSingle5)
      .field("ObSingle6", &S::ObSingle6)
      .field("ObSingle7", &S::ObSingle7)
      .field("ObSingle8", &S::ObSingle8)
      .field("ObSingle9", &S::ObSingle9)
      .field("ObSingle10", &S::ObSingle10)
      .field("numberOfObjects", &S::numberOfObjects)
      .field("rand", &S::rand)
      .field("timeBetweenSpawns", &S::timeBetweenSpawns)
      .field("RandomspawnBetweenTime", &S::RandomspawnBetweenTime)
      .field("randomTimeBetweenSpawnsMin", &S::randomTimeBetweenSpawnsMin)
      .field("randomTimeBetweenSpawnsMax", &S::randomTimeBetweenSpawnsMax)
      .field("timeBetweenWaves", &S::timeBetweenWaves)
      .field("RandomspawnBetweenWavesTime", &S::RandomspawnBetweenWavesTime)
      .field("randomTimeBetweenWavesMin", &S::randomTimeBetweenWavesMin)
      .field("randomTimeBetweenWavesMax", &S::randomTimeBetweenWavesMax)
      .field("delayOnFirstWave", &S::delayOnFirstWave)
      .field("singleSpawnTime", &S::singleSpawnTime)
      .field("numberOfWaves", &S::numberOfWaves)
      .field("numberOfObjectsInWave", &S::numberOfObjectsInWave)
      .field("waveIncrement", &S::waveIncrement)
      .field("randomIncrement", &S::randomIncrement)
      .field("waveIncrementMin", &S::waveIncrementMin)
      .field("waveIncrementMax", &S::waveIncrementMax)
      .field("currentWave", &S::currentWave)
      .field("exactWave", &S::exactWave)
      .field("WaveStatus", &S::WaveStatus)
      .field("Spawn", &S::Spawn)
      .field("singleSpawn", &S::singleSpawn)
      .field("WaveSpawning", &S::WaveSpawning)
      .field("SpawnRandomly", &S::SpawnRandomly)
      .field("notZ", &S::notZ)
      .field("waitForDead", &S::waitForDead)
      .field("debugMode", &S::debugMode)
      .field("startSpawnAfterTime", &S::startSpawnAfterTime)
      .field("spawnAfterTime", &S::spawnAfterTime)
      .field("startAtSpecificX", &S::startAtSpecificX)
      .field("startAtSpecificY", &S::startAtSpecificY)
      .field("startAtSpecificZ", &S::startAtSpecificZ)
      .field("lessThanX", &S::lessThanX)
      .field("moreThanX", &S::moreThanX)
      .field("lessThanY", &S::lessThanY)
      .field("moreThanY", &S::moreThanY)
      .field("lessThanZ", &S::lessThanZ)
      .field("moreThanZ", &S::moreThanZ)
      .field("XStartSpawn", &S::XStartSpawn)
      .field("YStartSpawn", &S::YStartSpawn)
      .field("ZStartSpawn", &S::ZStartSpawn)
      .field("AfterX", &S::AfterX)
      .field("AfterY", &S::AfterY)
      .field("AfterZ", &S::AfterZ)
      .field("After", &S::After)
      .field("player", &S::player)
      .field("specificSpawnPoint", &S::specificSpawnPoint)
      .field("spawnMinLocation3", &S::spawnMinLocation3)
      .field("spawnMaxLocation3", &S::spawnMaxLocation3)
      .field("spawnMinLocation2", &S::spawnMinLocation2)
      .field("spawnMaxLocation2", &S::spawnMaxLocation2)
      .field("relativeToPlayer", &S::relativeToPlayer)
      .field("relativeToPlayerX", &S::relativeToPlayerX)
      .field("relativeToPlayerY", &S::relativeToPlayerY)
      .field("relativeToPlayerZ", &S::relativeToPlayerZ)
      .field("playerTrans", &S::playerTrans)
      .field("playerTransY", &S::playerTransY)
      .field("playerTransZ", &S::playerTransZ)
      .field("rotation", &S::rotation)
      .state("waitToSpawn", &S::waitToSpawn)
      .property("isDead", &S::isDeadNow)
      .routine("singleSpawnDelay", &S::singleSpawnDelay)
      .routine("initialWaveDelay", &S::initialWaveDelay)
      .routine("resetSpawn", &S::resetSpawn)
      .routine("resetSpawnWaves", &S::resetSpawnWaves)
      .check(&S::checkValues);
}

}  // namespace vl
