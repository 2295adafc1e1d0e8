// The log keeps neither its file nor its memory growing without bound.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../support/TempAssets.hpp"
#include "platform/core/log.hpp"

namespace vl {
namespace {

// A file that can't be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogTest, TheFileRotatesAtItsCapKeepingOneOldFile) {
  test::TempAssets dir;
  const auto file = dir.base() / "logs" / "game.log";
  {
    test::TempAssets::writeAt(file, "from before\n");  // 12 bytes already there
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file, 40));
    log.info("0123456789");  // 11 bytes: 23
    log.error("abc");        // "error: abc\n", 11 bytes: 34
    log.info("next");        // would make 39: still fits
    log.info("over");        // 44 > 40: a new file
    // The log is still open here, so its lines have to reach the file as they are written, not
    // when the log closes.
    EXPECT_EQ(read(std::filesystem::path(file) += ".1"), "from before\n0123456789\nerror: abc\nnext\n");
    EXPECT_EQ(read(file), "over\n");
    // These lines come to 150 bytes, more than two files of 40 can hold, so older rotated text has
    // to be dropped.
    for (int i = 0; i < 20; ++i) log.info("line " + std::to_string(i));
  }
  EXPECT_LE(std::filesystem::file_size(file), 40u);
  EXPECT_LE(std::filesystem::file_size(std::filesystem::path(file) += ".1"), 40u);
  EXPECT_EQ(read(file).substr(read(file).rfind("line")), "line 19\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file) += ".2"));
}

TEST(LogTest, MemoryKeepsTheLatestLines) {
  Log log;
  log.setEcho(false);
  for (std::size_t i = 0; i < Log::kMemoryLines + 5; ++i) log.info(std::to_string(i));
  EXPECT_LE(log.lines().size(), Log::kMemoryLines);
  // The log may drop old lines in batches, as long as nine tenths of the limit stay.
  EXPECT_GE(log.lines().size(), Log::kMemoryLines * 9 / 10);
  EXPECT_EQ(log.lines().back().text, std::to_string(Log::kMemoryLines + 4));
  // Kept numbers may have a zero digit in them, so this needs contains to compare whole lines.
  EXPECT_FALSE(log.contains("0"));
}

}  // namespace
}  // namespace vl
