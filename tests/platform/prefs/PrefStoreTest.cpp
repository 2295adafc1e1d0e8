/*
 * Exercises the preference store through its public calls: a test sets values, saves, and reads
 * them back through another store opened on the same scratch folder. Blocks end one writing store
 * before the next opens, because a store opened beside a live one is not persistent. Small helpers
 * turn a PrefValue into the matching typed set or get call, so that one loop can walk a table of
 * mixed types. Bad conditions are made for real, with an unusable folder, a file size limit and a
 * write lock held by a second SQLite connection. The last test covers how the data folder follows
 * from the environment.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <limits>
#include <thread>

#include "PrefTestSupport.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/DataDir.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {
namespace {

using test::TempDir;

// Tests count the lines collected here, so an unexpected message from a store fails a check
// instead of passing unseen.
struct QuietLog : Log {
  QuietLog() { setEcho(false); }
};

// Every key the game reads or writes, with its type.
struct GameKey {
  const char* key;
  PrefType type;
};
// Keys must be distinct: the round trip expects as many entries as there are rows, and a repeated
// key would already be present when its turn to start absent comes.
constexpr GameKey kGameKeys[] = {
    {"season1_TrainingBegin", PrefType::Int}, {"season1_LavaTown", PrefType::Int},
    {"season1_Ruins", PrefType::Int},         {"season1_FantasyDino", PrefType::Int},
    {"season1_NightTown", PrefType::Int},     {"season1_SawChill", PrefType::Int},
    {"season1_LavaTownTwo", PrefType::Int},   {"season1_DinoTerror", PrefType::Int},
    {"season1_FinalFantasy", PrefType::Int},  {"season1_GetOut", PrefType::Int},
    {"season1_TrashRock", PrefType::Int},     {"RequestLevelWindow", PrefType::String},
    {"isFirstLaunch", PrefType::Int},         {"isNonPesonalAds", PrefType::Int},
    {"freeLiveAdvertising", PrefType::Int},   {"Resolution", PrefType::Float},
    {"PostProcessMode", PrefType::Int},       {"DynamicShadows", PrefType::Int},
    {"SliderVolumeMaster", PrefType::Float},  {"SliderVolumeMusic", PrefType::Float},
    {"SliderVolumeSounds", PrefType::Float},  {"SliderVolumeUI_sounds", PrefType::Float},
    {"master_IsChanged", PrefType::Float},    {"music_IsChanged", PrefType::Float},
    {"sounds_IsChanged", PrefType::Float},    {"uiSounds_IsChanged", PrefType::Float},
    {"SliderSensX", PrefType::Float},         {"SliderSensY", PrefType::Float},
};

// Numbers are nonzero for i >= 0, so a lost value cannot pass for the default of an absent key.
// Quarters are exact in a float: row 15, "Resolution", gets 0.25 * 16 = 4.
PrefValue sampleValue(PrefType type, int i) {
  switch (type) {
    case PrefType::Int: return std::int32_t(i + 1);
    case PrefType::Float: return 0.25f * float(i + 1);
    case PrefType::String: return std::string("season1_HermesTrials");
  }
  return {};
}

// A variant holds one alternative, so one of the three get_if calls yields a pointer and a single
// setter runs.
void write(PrefStore& store, std::string_view key, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) store.setInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// The caller names the type because the getters do not convert: asking for the wrong one gives 0,
// 0.0 or an empty string, which then fails the comparison.
PrefValue read(const PrefStore& store, std::string_view key, PrefType type) {
  switch (type) {
    case PrefType::Int: return store.getInt(key);
    case PrefType::Float: return store.getFloat(key);
    case PrefType::String: return store.getString(key);
  }
  return {};
}

// Floats compare by bit pattern, so -0.0 and NaN are told apart.
bool sameBits(const PrefValue& a, const PrefValue& b) {
  // Must come first: the std::get<float> on b below throws if b holds another type.
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Strings are described by length, since one of the cases is a megabyte long and would flood the
// failure message.
std::string show(const PrefValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(*f));
  const auto& s = std::get<std::string>(v);
  return "string of " + std::to_string(s.size()) + " bytes";
}

TEST(PrefStore, EveryGameKeyStartsAbsentRoundTripsAndIsClearedByDeleteAll) {
  TempDir tmp;
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    ASSERT_TRUE(store.persistent());
    // i counts table rows here and in the checking loop below, so both ask sampleValue for the
    // same value of a key.
    for (int i = 0; const GameKey& k : kGameKeys) {
      SCOPED_TRACE(k.key);
      EXPECT_FALSE(store.hasKey(k.key));
      EXPECT_EQ(store.getInt(k.key), 0);
      EXPECT_EQ(store.getFloat(k.key), 0.0f);
      EXPECT_EQ(store.getString(k.key), "");
      write(store, k.key, sampleValue(k.type, i++));
    }
    EXPECT_TRUE(store.save());
  }
  {
    PrefStore store({.dir = tmp.path()}, log);
    // A copy taken before deleteAll, so the checks on it do not depend on what the store does
    // later.
    const std::vector<PrefEntry> entries = store.entries();
    ASSERT_EQ(entries.size(), std::size(kGameKeys));
    for (int i = 0; const GameKey& k : kGameKeys) {
      SCOPED_TRACE(k.key);
      EXPECT_TRUE(store.hasKey(k.key));
      EXPECT_TRUE(sameBits(read(store, k.key, k.type), sampleValue(k.type, i++)));
      const auto entry =
          std::find_if(entries.begin(), entries.end(), [&](const PrefEntry& e) { return e.key == k.key; });
      ASSERT_NE(entry, entries.end());
      EXPECT_EQ(entry->type(), k.type);
    }
    // Order is by bytes, not by alphabet: "RequestLevelWindow" comes before "isFirstLaunch"
    // because capitals sort first.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.key < b.key; }));
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(store.save());
  }
  // The empty list seen above came from memory; a third store proves that the clear itself was
  // saved.
  PrefStore store({.dir = tmp.path()}, log);
  EXPECT_TRUE(store.entries().empty());
  for (const GameKey& k : kGameKeys) EXPECT_FALSE(store.hasKey(k.key)) << k.key;
  EXPECT_TRUE(log.lines().empty());
}

TEST(PrefStore, WrongTypeReadsAsAbsentAndAnotherTypeReplacesTheValue) {
  TempDir tmp;
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    store.setInt("PostProcessMode", 2);
    store.setFloat("Resolution", 0.4f);
    store.setString("RequestLevelWindow", "season1_WorldApocalypse");
    // Both writes go into one save under the same key, so the later type has to win on disk as
    // well as in memory.
    store.setInt("swap", 7);
    store.setString("swap", "now text");
    EXPECT_TRUE(store.save());
  }
  PrefStore store({.dir = tmp.path()}, log);
  EXPECT_EQ(store.getFloat("PostProcessMode"), 0.0f);
  EXPECT_EQ(store.getString("PostProcessMode"), "");
  EXPECT_EQ(store.getInt("Resolution"), 0);
  EXPECT_EQ(store.getString("Resolution"), "");
  EXPECT_EQ(store.getInt("RequestLevelWindow"), 0);
  EXPECT_EQ(store.getFloat("RequestLevelWindow"), 0.0f);
  EXPECT_EQ(store.getInt("swap"), 0);
  EXPECT_EQ(store.getString("swap"), "now text");
  // PostProcessMode, Resolution, RequestLevelWindow and swap: the type is not part of a key's
  // identity, so swap counts once.
  EXPECT_EQ(store.entries().size(), 4u);
}

TEST(PrefStore, OnlySavedChangesSurviveReopening) {
  TempDir tmp;
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    store.setInt("season1_Ruins", 1);
    store.setFloat("SliderSensX", 0.2f);
    ASSERT_TRUE(store.save());
    // These two changes are dropped when the block ends, as closing a store does not save: the
    // next one must still read 1, not 5.
    store.setInt("season1_Ruins", 5);
    store.setInt("season1_SawChill", 1);
  }
  {
    PrefStore store({.dir = tmp.path()}, log);
    EXPECT_EQ(store.getInt("season1_Ruins"), 1);
    EXPECT_FALSE(store.hasKey("season1_SawChill"));
    // deleteAll is a change like any other: lost without a save.
    store.deleteAll();
  }
  {
    PrefStore store({.dir = tmp.path()}, log);
    EXPECT_EQ(store.getInt("season1_Ruins"), 1);
    // Writes made after deleteAll land in the same transaction as the clear.
    store.deleteAll();
    // One entry must remain after reopening. A lost clear would leave three, and a clear applied
    // after this write would leave none.
    store.setInt("isFirstLaunch", 1);
    ASSERT_TRUE(store.save());
  }
  PrefStore store({.dir = tmp.path()}, log);
  ASSERT_EQ(store.entries().size(), 1u);
  EXPECT_EQ(store.getInt("isFirstLaunch"), 1);
}

TEST(PrefStore, EdgeValuesAndOddKeysRoundTripBitForBit) {
  // 1 << 20 is 1,048,576 bytes. The repeating alphabet, unlike a single letter, shows pieces that
  // come back in the wrong order.
  std::string big(1 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 26);
  // Keys are distinct, the empty one included, as the entry count is compared with the number of
  // rows. The string with an embedded nul is built with its length, 3, because the plain
  // constructor would stop after "a".
  const struct {
    const char* key;
    PrefValue value;
  } cases[] = {
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"minus zero", -0.0f},
      {"plus inf", std::numeric_limits<float>::infinity()},
      {"minus inf", -std::numeric_limits<float>::infinity()},
      {"quiet nan", std::numeric_limits<float>::quiet_NaN()},
      {"nan payload", std::bit_cast<float>(0xffc12345u)},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"one megabyte", big},
      {"empty string", std::string()},
      {"cyrillic", std::string("Привет, мир")},
      {"emoji", std::string("lava 🔥🌋 done ✅")},
      {"embedded nul", std::string("a\0b", 3)},
      {"it's a 'quote'", 1},
      {"semi; DROP TABLE prefs; --", 2},
      {"100% %s %n", 3},
      {"\"double\" `back` [square]", 4},
      {"ключ 🔑", std::string("значение")},
      {"", 5},
  };
  TempDir tmp;
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    for (const auto& c : cases) write(store, c.key, c.value);
    ASSERT_TRUE(store.save());
  }
  PrefStore store({.dir = tmp.path()}, log);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store.entries().size(), std::size(cases));
  for (const auto& c : cases) {
    // The cast needs PrefType to list its values in the same order as PrefValue's alternatives;
    // otherwise the wrong getter would run and return a default.
    const PrefValue back = read(store, c.key, PrefType(c.value.index()));
    EXPECT_TRUE(sameBits(back, c.value)) << "key '" << c.key << "' came back as " << show(back);
  }
}

TEST(PrefStore, WithoutAUsableFolderTheStoreWorksInMemoryAndSaysSoOnce) {
  TempDir tmp;
  // A path that goes through a regular file cannot be created as a folder, whatever rights the
  // user running the test has.
  test::writeFile(tmp.path() / "plain-file", "x");
  // SQLite cannot open a folder as a database, so here the data folder is fine and the file is
  // what fails.
  std::filesystem::create_directories(tmp.path() / "taken" / "prefs.sqlite");
  const struct {
    const char* name;
    std::filesystem::path dir;
  } cases[] = {
      {"folder under a file", tmp.path() / "plain-file" / "vaultline"},
      {"prefs.sqlite is a folder", tmp.path() / "taken"},
      {"no folder at all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh log for each case, since exactly one line is expected per store, however many saves
    // fail.
    QuietLog log;
    PrefStore store({.dir = c.dir}, log);
    EXPECT_FALSE(store.persistent());
    store.setFloat("SliderSensY", 0.5f);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getFloat("SliderSensY"), 0.5f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("kept only until the game quits"), std::string::npos) << log.lines()[0].text;
  }
  // What stood in the way is left alone, neither removed nor renamed as a corrupt database would
  // be.
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "taken" / "prefs.sqlite"));
  EXPECT_TRUE(test::namesStartingWith(tmp.path() / "taken", "prefs.sqlite.corrupt").empty());
}

// Files this process writes may grow only to `bytes` while it lives, as on a
// full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, so an oversized write returns an error instead
  // of ending the process. Lowering just the soft limit lets an unprivileged process raise it
  // again. The limit covers the whole process, so keep its scope short.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // Undone in reverse: the limit is lifted before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

TEST(PrefStore, AFailedSaveKeepsItsChangesAndTheNextSaveWritesThem) {
  TempDir tmp;
  QuietLog log;
  PrefStore store({.dir = tmp.path()}, log);
  ASSERT_TRUE(store.persistent());
  {
    // The journal is empty after opening: not even one byte of a save fits.
    const FileSizeLimit full(1);
    store.setInt("season1_GetOut", 1);
    EXPECT_FALSE(store.save());
    store.setInt("season1_TrashRock", 1);
    EXPECT_FALSE(store.save());
  }
  EXPECT_EQ(log.lines().size(), 1u);
  // Nothing is set between the failures and this save, so both keys must still be pending from
  // before. The log gains one line for the two failures and a second one once saving works again.
  EXPECT_TRUE(store.save());
  EXPECT_EQ(log.lines().size(), 2u);
  PrefStore second({.dir = tmp.path(), .readOnly = true}, log);
  EXPECT_EQ(second.getInt("season1_GetOut"), 1);
  EXPECT_EQ(second.getInt("season1_TrashRock"), 1);
}

// The database can be locked by someone else (a tool, another program): the
// saves still return at once and wait in the journal, even over a restart.
TEST(PrefStore, SavesTheFileCannotTakeYetWaitInTheJournalAndReachItLater) {
  TempDir tmp;
  QuietLog log;
  const auto file = tmp.path() / "prefs.sqlite";
  sqlite3* other = nullptr;
  {
    PrefStore store({.dir = tmp.path(), .saveWaitMs = 20}, log);
    ASSERT_TRUE(store.persistent());
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without changing anything, and holds it until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("season1_GetOut", 1);
    EXPECT_TRUE(store.save());
    // The second save clears first, so order matters when the two are replayed: season1_GetOut
    // from the first must be gone, not brought back.
    store.deleteAll();
    store.setInt("season1_TrashRock", 2);
    store.setString("RequestLevelWindow", "season1_TrashRock");
    EXPECT_TRUE(store.save());

    // A second copy of the game only reads, the journal's saves included.
    PrefStore second({.dir = tmp.path()}, log);
    EXPECT_FALSE(second.persistent());
    EXPECT_FALSE(second.hasKey("season1_GetOut"));
    EXPECT_EQ(second.getInt("season1_TrashRock"), 2);
    EXPECT_EQ(second.getString("RequestLevelWindow"), "season1_TrashRock");
  }
  EXPECT_TRUE(std::filesystem::file_size(tmp.path() / "prefs.sqlite-saves") > 0);
  // The lock is released after the store has closed, so its closing could not move the saves into
  // the file and the next start has to.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  {
    PrefStore reopened({.dir = tmp.path()}, log);
    EXPECT_FALSE(reopened.hasKey("season1_GetOut"));
    EXPECT_EQ(reopened.getInt("season1_TrashRock"), 2);
    EXPECT_EQ(reopened.getString("RequestLevelWindow"), "season1_TrashRock");
  }
  // Once they are in the file, the journal goes.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "prefs.sqlite-saves"));
  // With the journal gone, this value can come from the database alone.
  PrefStore again({.dir = tmp.path()}, log);
  EXPECT_EQ(again.getInt("season1_TrashRock"), 2);
}

TEST(PrefStore, CheckpointsCopyTheLogIntoTheFileInTheBackgroundAndClosingEndsTheLog) {
  TempDir tmp;
  QuietLog log;
  const auto file = tmp.path() / "prefs.sqlite";
  // At 4096 bytes a page this value fills about 64 pages, far past the checkpoint threshold of 4
  // set below.
  const std::string music(256 * 1024, 'm');
  {
    PrefStore store({.dir = tmp.path(), .checkpointPages = 4}, log);
    const auto emptySize = std::filesystem::file_size(file);
    store.setString("track", music);
    ASSERT_TRUE(store.save());
    // Only a checkpoint moves the value from the log into the file itself.
    // Generous: the thread only has to get a turn on the processor.
    const auto copied = [&] { return std::filesystem::file_size(file) > music.size() && store.checkpointsDone() > 0; };
    // Waits up to 1000 * 10 ms, ten seconds, and leaves as soon as the copy is seen. Running out
    // is not a failure here; the checks after it decide.
    for (int wait = 0; wait < 1000 && !copied(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(std::filesystem::file_size(file), emptySize + music.size());
    EXPECT_GT(store.checkpointsDone(), 0);
    store.setFloat("SliderVolumeMusic", 0.75f);
    ASSERT_TRUE(store.save());
  }
  // Checked before integrityCheck runs, because opening a WAL database can create this file anew.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "prefs.sqlite-wal"));
  EXPECT_EQ(test::integrityCheck(file), "ok");
  PrefStore store({.dir = tmp.path()}, log);
  EXPECT_EQ(store.getString("track"), music);
  EXPECT_EQ(store.getFloat("SliderVolumeMusic"), 0.75f);
  EXPECT_TRUE(log.lines().empty());
}

TEST(DataDir, FollowsXdgDataHomeThenHome) {
  // Null stands for an unset variable. A relative or empty xdg counts as unset, so "relative/data"
  // falls back to the folder under home. With neither usable the path is empty, the "no folder at
  // all" case of the store.
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/vaultline"},
      {nullptr, "/home/p", "/home/p/.local/share/vaultline"},
      {"", "/home/p", "/home/p/.local/share/vaultline"},
      {"relative/data", "/home/p", "/home/p/.local/share/vaultline"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dataDirFrom(c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "null") << ", " << (c.home ? c.home : "null");

  const char* saved = getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer is afterwards
  // just tested for null, to tell a variable that was unset from an empty one.
  const std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/from/env", 1);
  EXPECT_EQ(defaultDataDir(), std::filesystem::path("/from/env/vaultline"));
  if (saved)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vl
