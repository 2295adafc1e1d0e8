/*
 * Checks the replay format on replays built in memory, with no engine running. One hand-made run
 * is encoded, decoded and compared, sent through a file on disk, and then damaged or cut to see
 * that decoding fails with a message. A longer synthetic run bounds the encoded size. The builder
 * uses no clock or random source, so separate calls give equal replays and tests can compare
 * against a fresh one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "replays/ReplayFile.hpp"

namespace vl {
namespace {

namespace fs = std::filesystem;

// A run with something of every kind in it.
Replay sampleRun() {
  Replay r;
  r.gameVersion = "0.1.0";
  r.level = "lvl001test1";
  r.mode = "time";
  // Needs 57 bits, so a seed cut to 32 bits would not compare equal.
  r.seed = 0x123456789abcdefULL;
  r.sceneSeed = 5;
  r.clock = {37.25, 40.5, 0.0125, 1.f, 0.02f};
  r.assists = {0.8f, true, false};
  r.settings = {{"SliderSensX", true, 0, 0.35f}, {"freeLiveAdvertising", false, -3, 0}};
  r.result = {true, 13.38, 1, 4};
  r.splits = {{"/Level/Checkpoint1", 4.62}, {"/Level/Checkpoint2", 11.9}};
  for (int i = 0; i < 300; ++i) {
    ReplayFrame f;
    // 1/60 s is 16666.67 microseconds, so every seventh frame has a time that whole microseconds
    // cannot hold; the others run from 16000 to 16004.
    f.dt = i % 7 == 0 ? 1.0 / 60.0 : 0.016 + 0.000001 * (i % 5);  // exact and whole microseconds
    f.axes = {i % 40 < 20 ? 1.f : 0.f, -0.5f, float(i % 9) * 0.35f, i % 3 ? -0.7f : 0.f};
    f.held = std::uint8_t(i % 16);
    f.pressed = std::uint8_t(i % 32 == 0 ? 1 : 0);
    f.device = std::uint8_t(i / 100);
    f.stick = {0.25f * float(i % 3), -1.f};
    f.lookPad = {float(i % 4), 2.5f};
    f.look = {0.2f, i < 150 ? 0.2f : 0.4f, 1.f, i >= 200};
    r.frames.push_back(f);
  }
  // Yaw ends at 39 * 9 = 351 degrees, short of a full turn, so the round-trip test can compare
  // angles without wrapping.
  for (int i = 0; i < 40; ++i)
    r.path.push_back({0.05 * i, Vec3(0.5f * float(i), 1.25f, -3.001f * float(i)), float(i) * 9.f});
  return r;
}

TEST(ReplayFile, EveryValueComesBackAsWritten) {
  Replay empty;
  empty.level = "x";
  empty.mode = "die";
  // The second replay has no frames, splits, settings or path, which covers counts of zero.
  for (const Replay& r : {sampleRun(), empty}) {
    const ReplayRead read = decodeReplay(encodeReplay(r), "run.replay");
    ASSERT_TRUE(read) << read.error;
    // The path keeps milliseconds, centimetres and 1/65536 of a turn; everything else is exact.
    ASSERT_EQ(read.replay->path.size(), r.path.size());
    for (std::size_t i = 0; i < r.path.size(); ++i) {
      EXPECT_NEAR(read.replay->path[i].time, r.path[i].time, 0.0006);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(read.replay->path[i].position[k], r.path[i].position[k], 0.006f);
      // One step is 360 / 65536, about 0.0055 degrees, so the tolerance allows a whole step.
      EXPECT_NEAR(read.replay->path[i].yaw, r.path[i].yaw, 0.006f);
    }
    // The path was compared within its tolerances above; putting the original back lets one exact
    // comparison cover the remaining fields.
    Replay same = *read.replay;
    same.path = r.path;
    EXPECT_EQ(same, r);
    // Its parts seal into the same file again; a file changed by a byte has none.
    const std::string file = encodeReplay(r);
    const std::optional<ReplayParts> parts = unsealReplay(file);
    ASSERT_TRUE(parts);
    EXPECT_EQ(sealReplay(*parts), file);
    std::string changed = file;
    changed[changed.size() / 2] ^= 0x20;
    EXPECT_FALSE(unsealReplay(changed));
  }
}

TEST(ReplayFile, AFileIsWrittenWholeAndReadBack) {
  // The process id keeps test processes running at the same time out of each other's folder.
  // Nothing here creates "sub", so the write has to.
  const fs::path dir = fs::temp_directory_path() / ("vl-replay-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(writeReplayFile(dir / "sub" / "a.replay", sampleRun(), error)) << error;
  EXPECT_FALSE(fs::exists(dir / "sub" / "a.replay.part"));
  ReplayRead all = readReplayFile(dir / "sub" / "a.replay");
  ASSERT_TRUE(all) << all.error;
  EXPECT_EQ(all.replay->frames, sampleRun().frames);
  // The summary alone: level, mode and result, no frames.
  ReplayRead head = readReplayFileHeader(dir / "sub" / "a.replay");
  ASSERT_TRUE(head) << head.error;
  EXPECT_EQ(head.replay->result, sampleRun().result);
  EXPECT_TRUE(head.replay->frames.empty());
  fs::remove_all(dir);
}

// A three-minute run in the window: every frame time different (a display
// near 60 Hz), the mouse turning the view on every frame, the keys changing
// twice a second, the ghost's path.
TEST(ReplayFile, AThreeMinuteRunInTheWindowStaysWellUnder100KB) {
  Replay r = sampleRun();
  r.frames.clear();
  r.path.clear();
  std::uint32_t noise = 12345;
  // Unsigned arithmetic wraps, and the shift drops the low bits, which repeat soonest in such a
  // generator. With the fixed seed the size is the same on each run.
  auto next = [&] { return (noise = noise * 1664525u + 1013904223u) >> 8; };
  for (int i = 0; i < 180 * 60; ++i) {
    ReplayFrame f;
    f.dt = double(16000 + next() % 1400) / 1e6;
    // The cast to int comes before the subtraction, since an unsigned 3 - 10 would wrap to a huge
    // number. The first mouse axis spans -3.5 to 3.5.
    f.axes = {(i / 30) % 3 == 0 ? 0.f : 1.f, (i / 45) % 2 ? -1.f : 0.f, float(int(next() % 21) - 10) * 0.35f,
              float(int(next() % 7) - 3) * 0.35f};
    f.held = std::uint8_t((i / 50) % 4);
    f.pressed = std::uint8_t(i % 90 == 0);
    f.look = {0.2f, 0.2f, 1.f, false};
    r.frames.push_back(f);
  }
  for (int i = 0; i < 180 * 20; ++i)
    r.path.push_back(
        {0.05 * i, Vec3(std::sin(0.01f * float(i)) * 40.f, 1.f + 0.001f * float(i), 0.3f * float(i)), float(i % 360)});
  const std::size_t size = encodeReplay(r).size();
  RecordProperty("bytes", int(size));
  // For 10800 frames this leaves under 5.6 bytes each, path included; frame times stored as plain
  // doubles would alone take 86400.
  EXPECT_LT(size, 60000u);
}

std::string validFile() { return encodeReplay(sampleRun()); }

TEST(ReplayFile, BadFilesAreRefusedWithTheNameAndTheReason) {
  const std::string good = validFile();
  std::string newer = good;
  // Byte 8 follows the eight letters of the magic. The checksum is left stale, so the expected
  // reason also shows that the format number is judged before the checksum.
  newer[8] = 2;
  std::string zero = good;
  zero[8] = 0;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::string longer = good;
  // Goes in ahead of the last four bytes, so the file still ends as it did.
  longer.insert(longer.size() - 4, "xx");
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The random bytes contain a zero, hence the explicit length of 6; without it the string would
  // stop after four.
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"text", "hold Vertical 1 frames 10-200\n", "not a replay file"},
      {"random bytes", std::string("\x8f\x01\xfe\x77\x00\x13", 6), "not a replay file"},
      {"only the magic", "VLREPLAY", "cut short"},
      {"a newer format", newer, "made by a newer version of the game (replay format 2; this game reads format 1)"},
      {"format 0", zero, "format number is 0"},
      {"a changed byte", flipped, "checksum does not match"},
      {"bytes added", longer, "damaged"},
  };
  for (const Case& c : cases) {
    const ReplayRead read = decodeReplay(c.bytes, "best.replay");
    EXPECT_FALSE(read) << c.what;
    // rfind from position 0 can match only at the start, so the message must begin with the name.
    EXPECT_EQ(read.error.rfind("best.replay: ", 0), 0u) << c.what << ": " << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.what << ": " << read.error;
  }
}

TEST(ReplayFile, EveryCutOfAFileIsRefused) {
  const std::string good = validFile();
  // Stops one byte short of the whole file, the only length that is valid.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const ReplayRead read = decodeReplay(std::string_view(good).substr(0, n), "cut.replay");
    ASSERT_FALSE(read) << n;
    ASSERT_FALSE(read.error.empty());
  }
}

TEST(ReplayFile, MissingFilesAndFoldersAreNamed) {
  const ReplayRead missing = readReplayFile("/nonexistent/run.replay");
  EXPECT_EQ(missing.error, "/nonexistent/run.replay: cannot be opened (it is missing or not readable)");
  const ReplayRead folder = readReplayFile(fs::temp_directory_path());
  EXPECT_NE(folder.error.find("is a folder"), std::string::npos);
}

}  // namespace
}  // namespace vl
