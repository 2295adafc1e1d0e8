#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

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

std::string foreignDatabase() {
  TempDir tmp;
  const auto file = tmp.path() / "other.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name, score); INSERT INTO prefs VALUES('x', 1)", nullptr, nullptr, nullptr);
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
      {"database of another shape", foreignDatabase()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const auto file = tmp.path() / "prefs.sqlite";
    test::writeFile(file, c.bytes);
    // Leftovers of an earlier run, which belong with the file they came from.
    test::writeFile(tmp.path() / "prefs.sqlite-wal", "old log");
    test::writeFile(tmp.path() / "prefs.sqlite-shm", "old index");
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
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_NE(log.lines()[0].text.find(aside[0]), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(aside[1], aside[0] + "-shm");
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    // Compared as booleans: gtest would print every byte of a mismatch.
    EXPECT_TRUE(test::readFile(tmp.path() / aside[0]) == c.bytes) << "the damaged file was changed";
    EXPECT_TRUE(test::readFile(tmp.path() / aside[2]) == "old log") << "its log file was changed";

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

}  // namespace
}  // namespace vl
