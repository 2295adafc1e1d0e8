#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include "PrefTestSupport.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {
namespace {

using test::TempDir;

struct QuietLog : Log {
  QuietLog() { setEcho(false); }
};

std::string randomBytes(size_t n) {
  std::mt19937 rng(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = char(rng());
  return bytes;
}

// A real preference file of many pages, checkpointed and closed.
std::string realDatabase() {
  TempDir tmp;
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
    store.save();
  }
  return test::readFile(tmp.path() / "prefs.sqlite");
}

// The header still reads fine; only the integrity check finds the damage.
std::string scrambled(std::string bytes, size_t page) {
  for (size_t i = 0; i < 64; ++i) bytes[page * 4096 + 8 + i] = char(0xa5 ^ i);
  return bytes;
}

std::string databaseOf(const char* sql) {
  TempDir tmp;
  const auto file = tmp.path() / "other.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  return test::readFile(file);
}

TEST(PrefStoreFile, ABadFileIsMovedAsideWithItsCompanionsAndTheStoreStartsEmpty) {
  const std::string real = realDatabase();
  ASSERT_GT(real.size(), 64u * 1024);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", randomBytes(16384)},
      {"text file", "volume = 1.0\nsensitivity = 0.2\n"},
      {"truncated database", real.substr(0, real.size() / 2)},
      {"database header only", real.substr(0, 100)},
      {"scrambled data page", scrambled(real, 10)},
      {"database of another shape", databaseOf("CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 1)")},
      // Ours in shape, but a trigger would undo every save.
      {"database with a trigger",
       databaseOf("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                  "CREATE TRIGGER undo AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END")},
      {"a view in place of the table",
       databaseOf("CREATE TABLE t(key, type, value); CREATE VIEW prefs AS SELECT * FROM t")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const auto file = tmp.path() / "prefs.sqlite";
    test::writeFile(file, c.bytes);
    // Leftovers of an earlier run, which belong with the file they came from.
    test::writeFile(tmp.path() / "prefs.sqlite-wal", "old log");
    test::writeFile(tmp.path() / "prefs.sqlite-shm", "old index");
    test::writeFile(tmp.path() / "prefs.sqlite-saves", "old saves");
    QuietLog log;
    {
      PrefStore store({.dir = tmp.path()}, log);
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.entries().empty());
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
      EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos) << log.lines()[0].text;
      store.setInt("season1_LavaTown", 1);
      EXPECT_TRUE(store.save());
    }
    const auto aside = test::namesStartingWith(tmp.path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 4u);
    EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(aside[1], aside[0] + "-saves");
    EXPECT_EQ(aside[2], aside[0] + "-shm");
    EXPECT_EQ(aside[3], aside[0] + "-wal");
    // Compared as booleans: gtest would print every byte of a mismatch.
    EXPECT_TRUE(test::readFile(tmp.path() / aside[0]) == c.bytes) << "the damaged file was changed";
    EXPECT_TRUE(test::readFile(tmp.path() / aside[3]) == "old log") << "its log file was changed";
    EXPECT_TRUE(test::readFile(tmp.path() / aside[1]) == "old saves") << "its journal was changed";

    PrefStore reopened({.dir = tmp.path()}, log);
    EXPECT_EQ(reopened.getInt("season1_LavaTown"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(PrefStoreFile, AnEmptyFileIsANewEmptyStore) {
  TempDir tmp;
  test::writeFile(tmp.path() / "prefs.sqlite", "");
  QuietLog log;
  {
    PrefStore store({.dir = tmp.path()}, log);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.entries().empty());
    store.setString("RequestLevelWindow", "season1_HermesTrials");
    EXPECT_TRUE(store.save());
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(test::namesStartingWith(tmp.path(), "prefs.sqlite.corrupt-").empty());
  PrefStore store({.dir = tmp.path()}, log);
  EXPECT_EQ(store.getString("RequestLevelWindow"), "season1_HermesTrials");
}

TEST(PrefStoreFile, AMovedAsideFileIsNeverOverwritten) {
  TempDir tmp;
  QuietLog log;
  // Both within the same second as a rule, so the second needs another name.
  test::writeFile(tmp.path() / "prefs.sqlite", "first bad file");
  { PrefStore store({.dir = tmp.path()}, log); }
  test::writeFile(tmp.path() / "prefs.sqlite", "second bad file");
  test::writeFile(tmp.path() / "prefs.sqlite-wal", "second log");
  { PrefStore store({.dir = tmp.path()}, log); }

  std::vector<std::string> contents;
  for (const auto& name : test::namesStartingWith(tmp.path(), "prefs.sqlite.corrupt-"))
    contents.push_back(test::readFile(tmp.path() / name));
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(contents == (std::vector<std::string>{"first bad file", "second bad file", "second log"}))
      << contents.size() << " files beside the store";
  EXPECT_EQ(log.lines().size(), 2u);
}

// Every entry of the folder with its bytes, to show that nothing was written
// (but for the -shm index of a running copy, which every reader marks).
std::map<std::string, std::string> folderBytes(const std::filesystem::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    bytes[name] = name.ends_with("-shm") ? "" : test::readFile(entry.path());
  }
  return bytes;
}

// A closed store in dir holding three of the game's keys.
void writeProgress(const std::filesystem::path& dir) {
  QuietLog log;
  PrefStore store({.dir = dir}, log);
  store.setInt("season1_LavaTown", 1);
  store.setFloat("SliderVolumeMusic", 0.25f);
  store.setString("RequestLevelWindow", "season1_HermesTrials");
  ASSERT_TRUE(store.save());
}

// A store that cannot write reads the stored progress, keeps every change in
// memory, says so in one line and leaves the folder as it was.
void expectReadOnlyStore(const PrefStoreDef& def) {
  const auto before = folderBytes(def.dir);
  QuietLog log;
  {
    PrefStore store(def, log);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("season1_LavaTown"), 1);
    EXPECT_EQ(store.getFloat("SliderVolumeMusic"), 0.25f);
    EXPECT_EQ(store.getString("RequestLevelWindow"), "season1_HermesTrials");
    store.setInt("season1_Ruins", 1);
    store.deleteAll();
    store.setFloat("SliderSensX", 0.5f);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getFloat("SliderSensX"), 0.5f);
    EXPECT_FALSE(store.hasKey("season1_LavaTown"));
  }
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0].text;
  EXPECT_NE(line.find("read " + (def.dir / "prefs.sqlite").string() + " but cannot write it"), std::string::npos)
      << line;
  EXPECT_NE(line.find("changes are kept only until the game quits"), std::string::npos) << line;
  EXPECT_TRUE(folderBytes(def.dir) == before) << "the folder was written to";
}

TEST(PrefStoreFile, AStoreOpenedReadOnlyReadsTheProgressAndKeepsChangesInMemory) {
  {
    TempDir tmp;
    writeProgress(tmp.path());
    SCOPED_TRACE("a closed file");
    expectReadOnlyStore({.dir = tmp.path(), .readOnly = true});
  }
  // A copy of the game that is still running (or was killed) has saves in
  // its log beside the file; they are read too.
  TempDir tmp;
  QuietLog log;
  PrefStore running({.dir = tmp.path(), .checkpointPages = 1000}, log);
  running.setInt("season1_LavaTown", 1);
  running.setFloat("SliderVolumeMusic", 0.25f);
  running.setString("RequestLevelWindow", "season1_HermesTrials");
  ASSERT_TRUE(running.save());
  // Its thread moves the saves from the journal into the log soon after
  // (saves still in the journal are read in SavesTheFileCannotTakeYet...).
  // Generous: the thread only has to get a turn on the processor.
  for (int wait = 0; wait < 1000 && !running.savesInFile(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(running.savesInFile());
  ASSERT_GT(std::filesystem::file_size(tmp.path() / "prefs.sqlite-wal"), 0u);
  SCOPED_TRACE("a file with its log");
  expectReadOnlyStore({.dir = tmp.path(), .readOnly = true});
}

// Permissions bind only an ordinary user, so run as root the check runs in a
// child process that has become the user "nobody" (65534).
TEST(PrefStoreFile, AFileOrFolderWithoutWritePermissionIsReadTheSameWay) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder without write permission" : "file without write permission");
    TempDir tmp;
    writeProgress(tmp.path());
    const auto file = tmp.path() / "prefs.sqlite";
    ASSERT_EQ(chmod(tmp.path().c_str(), folder ? 0555 : 0777), 0);
    ASSERT_EQ(chmod(file.c_str(), folder ? 0644 : 0444), 0);
    const bool root = geteuid() == 0;
    const pid_t child = root ? fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = !root || (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0);
      const auto locked = folder ? tmp.path() : file;
      if (!dropped || access(file.c_str(), R_OK) != 0 || access(locked.c_str(), W_OK) == 0) {
        if (root) _exit(77);
        GTEST_SKIP() << "permissions do not bind this user";
      }
      expectReadOnlyStore({.dir = tmp.path()});
      if (root) _exit(testing::Test::HasFailure() ? 1 : 0);
    } else {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the user nobody cannot reach " << tmp.path();
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only store failed as the user nobody (see above)";
    }
    ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // Nothing of the read-only run reached the file.
    QuietLog log;
    PrefStore store({.dir = tmp.path()}, log);
    EXPECT_EQ(store.getInt("season1_LavaTown"), 1);
    EXPECT_FALSE(store.hasKey("SliderSensX"));
  }
}

TEST(PrefStoreFile, AStoreThatCannotWriteAndCannotReadWorksInMemoryAndLeavesTheFileAlone) {
  const struct {
    const char* name;
    const char* bytes;  // null: no file
    const char* message;
  } cases[] = {
      {"no file", nullptr, "there is no "},
      {"damaged file", "volume = 1.0\n", "cannot read "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    if (c.bytes) test::writeFile(tmp.path() / "prefs.sqlite", c.bytes);
    const auto before = folderBytes(tmp.path());
    QuietLog log;
    {
      PrefStore store({.dir = tmp.path(), .readOnly = true}, log);
      EXPECT_TRUE(store.entries().empty());
      store.setInt("isFirstLaunch", 1);
      EXPECT_FALSE(store.save());
      EXPECT_EQ(store.getInt("isFirstLaunch"), 1);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.find("preferences: " + std::string(c.message)), 0u) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("kept only until the game quits"), std::string::npos) << log.lines()[0].text;
    EXPECT_TRUE(folderBytes(tmp.path()) == before) << "the folder was written to";
  }
}

}  // namespace
}  // namespace vl
