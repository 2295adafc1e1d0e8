#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FrameLoop.hpp"
#include "GameWorld.hpp"
#include "Runner.hpp"
#include "TempFolder.hpp"
#include "levelflow/GameMode_modeStatic.hpp"
#include "platform/engine/Engine.hpp"
#include "replays/RunSession.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VL_TEST_ASSETS;
const fs::path kFinish = kAssets / "input" / "lvl001test1-finish.input";

using test::TempFolder;

Options replayOptions(const fs::path& file) {
  Options o;
  o.headless = true;
  o.replay = file;
  o.assets = kAssets;
  return o;
}

// The committed replays of the levels (assets/input/*.replay): each plays to
// the finish time, deaths and pickups it was recorded with. A level that
// commits its replay there is checked with no list to edit.
TEST(Replays, EveryCommittedReplayPlaysToItsRecordedResult) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "input"))
    if (e.path().extension() == ".replay") files.push_back(e.path());
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const ReplayRead read = readReplayFile(file);
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.replay->result.finished) << file;
    // Twice: the same every time.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(run(replayOptions(file), "vaultline"), 0) << file;
  }
}

// A front end whose frames are as uneven as a busy window's.
class UnevenFront : public FrontEnd {
 public:
  explicit UnevenFront(std::uint32_t seed, std::uint64_t frames) : noise_(seed), frames_(frames) {}
  std::uint64_t defaultFrames() const override { return frames_; }
  double frameTime(std::uint64_t) override {
    noise_ = noise_ * 1664525u + 1013904223u;
    return double(9000 + (noise_ >> 8) % 23000) / 1e6;  // 9 to 32 ms, whole microseconds
  }

 private:
  std::uint32_t noise_;
  std::uint64_t frames_;
};

// An engine on the game's assets; a recording one keeps its runs in data/replays.
struct LevelRun {
  Engine engine;
  RunSession session;
  explicit LevelRun(const fs::path& data, bool replay = false)
      : engine([&] {
          EngineDef def = test::GameWorld::def();
          def.dataDir = data;
          def.memoryPrefs = replay;
          return def;
        }()),
        session(engine, {.folder = replay ? fs::path() : data / "replays", .gameVersion = "test", .committed = {}}) {}
};

TEST(Replays, ARunAtAnUnevenFrameRateReplaysTheSameHeadlessAndAtAnyOtherRate) {
  const TempFolder temp("vl-replays");
  GameMode_modeStatic::gameMode = "collect";
  ReplayResult recorded;
  {
    LevelRun rec(temp / "data");
    ASSERT_TRUE(rec.engine.scenes().loadNow("lvl001test1"));
    Options o;
    o.input = kFinish;
    FrameLoop loop(o, rec.engine, &rec.session);
    ASSERT_TRUE(loop.readScript());
    UnevenFront front(7, 700);
    ASSERT_EQ(loop.run(front), 0);
    ASSERT_TRUE(rec.session.outcome());
    recorded = rec.session.outcome()->result;
    EXPECT_EQ(rec.session.outcome()->mode, "collect");
  }
  // Something happened on the way: the test is worth its name.
  EXPECT_GT(recorded.pickups, 0);
  GameMode_modeStatic::gameMode = "";
  const fs::path last = temp / "data" / "replays" / "lvl001test1-collect-last.replay";
  ASSERT_TRUE(fs::exists(last));
  EXPECT_EQ(run(replayOptions(last), "vaultline"), 0);

  // Played by a front end of another rate (a window on another display).
  ReplayRead read = readReplayFile(last);
  ASSERT_TRUE(read) << read.error;
  const std::size_t frames = read.replay->frames.size();
  LevelRun play(temp / "other", true);
  play.session.playReplay(std::move(*read.replay));
  ASSERT_TRUE(play.engine.scenes().loadNow("lvl001test1"));
  Options o;
  FrameLoop loop(o, play.engine, &play.session);
  UnevenFront other(99, frames);
  ASSERT_EQ(loop.run(other), 0);
  ASSERT_TRUE(play.session.outcome());
  EXPECT_EQ(play.session.outcome()->result, recorded);
}

TEST(Replays, BadReplayFilesStopTheRunWithTheirReason) {
  const TempFolder temp("vl-replays");
  const fs::path committed = kAssets / "input" / "lvl001test1.replay";
  ReplayRead read = readReplayFile(committed);
  ASSERT_TRUE(read) << read.error;
  Replay foreign = *read.replay;
  foreign.level = "NoSuchLevel";
  std::string error;
  ASSERT_TRUE(writeReplayFile(temp / "foreign.replay", foreign, error)) << error;
  std::ofstream(temp / "noise.replay") << "\x13\x37 not a run";
  for (const char* name : {"foreign.replay", "noise.replay", "missing.replay"})
    EXPECT_EQ(run(replayOptions(temp / name), "vaultline"), 2) << name;

  // A run that no longer comes out as recorded (the level changed since) fails.
  Replay changed = *read.replay;
  changed.result.pickups += 1;
  ASSERT_TRUE(writeReplayFile(temp / "changed.replay", changed, error)) << error;
  EXPECT_EQ(run(replayOptions(temp / "changed.replay"), "vaultline"), 1);
}

}  // namespace
}  // namespace vl
