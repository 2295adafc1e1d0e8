#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "PrefTestSupport.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl {
namespace {

// Save n writes the counter and two keys that follow it, one of 50 slots
// ("slot<n % 50>" = n), and every 500th save clears the store first: a torn
// transaction or a lost clear shows in the slots.
constexpr std::int32_t kSlots = 50;
constexpr std::int32_t kClearEvery = 500;

float volumeFor(std::int32_t n) { return float(n) + 0.5f; }
std::string slotKey(std::int32_t j) { return "slot" + std::to_string(j); }

// Runs in the forked child: saves forever, reporting each save that returned
// true on the pipe, until it is killed.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& dir, std::int32_t first, int reportFd) {
  Log log;
  log.setEcho(false);
  // Few pages per checkpoint, so that kills land inside checkpoints too.
  PrefStore store({.dir = dir, .checkpointPages = 8}, log);
  for (std::int32_t n = first; n < first + 10'000'000; ++n) {
    if (n % kClearEvery == 0) store.deleteAll();
    store.setInt("counter", n);
    store.setFloat("SliderVolumeMaster", volumeFor(n));
    store.setString("RequestLevelWindow", std::to_string(n));
    store.setInt(slotKey(n % kSlots), n);
    if (!store.save()) _exit(2);
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
  _exit(0);
}

// What the store holds after save c, the last one that made it.
void expectStateOfSave(const PrefStore& store, std::int32_t c) {
  EXPECT_EQ(store.getFloat("SliderVolumeMaster"), volumeFor(c));
  EXPECT_EQ(store.getString("RequestLevelWindow"), std::to_string(c));
  const std::int32_t clearedAt = std::max(1, c - c % kClearEvery);
  for (std::int32_t j = 0; j < kSlots; ++j) {
    const std::int32_t last = c - ((c - j) % kSlots + kSlots) % kSlots;  // the last save n <= c of slot j
    if (last >= clearedAt)
      EXPECT_EQ(store.getInt(slotKey(j)), last) << "slot " << j << " after save " << c;
    else
      EXPECT_FALSE(store.hasKey(slotKey(j))) << "slot " << j << " after save " << c;
  }
}

// VL_KILL_ROUNDS sets the number of kills (default 8); docs/preferences.md
// describes the long campaign.
int rounds() {
  const char* v = std::getenv("VL_KILL_ROUNDS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 8;
}

TEST(PrefStoreKill, EveryReturnedSaveSurvivesSigkillAtRandomMoments) {
  test::TempDir tmp;
  std::mt19937 rng(20240611);
  std::int32_t next = 1;
  const int total = rounds();
  for (int round = 0; round < total; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int killAfter = std::uniform_int_distribution<int>(1, 1500)(rng);
    // Then a moment more, so that the kill lands anywhere in a save or a checkpoint.
    const int extraMicroseconds = std::uniform_int_distribution<int>(0, 2000)(rng);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveUntilKilled(tmp.path(), next, fds[1]);
    }
    close(fds[1]);

    std::int32_t lastReported = 0;
    int reports = 0;
    std::int32_t n = 0;
    while (reports < killAfter && read(fds[0], &n, sizeof n) == sizeof n) {
      lastReported = n;
      ++reports;
    }
    usleep(useconds_t(extraMicroseconds));
    kill(child, SIGKILL);
    // Saves that returned while the signal was on its way count too.
    while (read(fds[0], &n, sizeof n) == sizeof n) {
      lastReported = n;
      ++reports;
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended by itself";
    ASSERT_GE(reports, killAfter);

    const auto file = tmp.path() / "prefs.sqlite";
    EXPECT_EQ(test::integrityCheck(file), "ok");
    Log log;
    log.setEcho(false);
    PrefStore store({.dir = tmp.path()}, log);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    const std::int32_t counter = store.getInt("counter");
    EXPECT_GE(counter, lastReported);
    expectStateOfSave(store, counter);
    if (testing::Test::HasFailure()) break;
    next = counter + 1;
  }
  EXPECT_TRUE(test::namesStartingWith(tmp.path(), "prefs.sqlite.corrupt-").empty());
}

}  // namespace
}  // namespace vl
