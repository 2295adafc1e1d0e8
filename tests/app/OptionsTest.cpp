/*
 * Hands argument lists straight to parseOptions and checks both outcomes: a result whose fields
 * hold the converted values, or an empty result with the reason in the error string. Messages are
 * compared whole, so rewording one in the parser means changing it here too.
 */
#include <gtest/gtest.h>

#include "Options.hpp"

namespace vl {
namespace {

TEST(Options, HeadlessRunArguments) {
  std::string error;
  auto o = parseOptions({"--headless", "--scene", "lvl002 (1_hard)", "--frames", "120", "--dt", "0.02", "--seed", "7",
                         "--input", "a.input", "--dump", "out.json", "--data-dir", "/tmp/x"},
                        error);
  // Stops the test here on a failed parse, since the lines below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "lvl002 (1_hard)");
  EXPECT_EQ(o->frames, 120u);
  EXPECT_DOUBLE_EQ(o->dt, 0.02);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->input, "a.input");
  EXPECT_EQ(o->dump, "out.json");

  // A repeated --bake-nav adds to the list in the order given, and --bake-nav-all may stand beside
  // it.
  o = parseOptions({"--bake-nav", "DinoTerror", "--bake-nav", "lvl002 (1_hard)", "--bake-nav-all"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->bakeNav, (std::vector<std::string>{"DinoTerror", "lvl002 (1_hard)"}));
  EXPECT_TRUE(o->bakeNavAll);
}

TEST(Options, BadArgumentsNameWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An option is not taken as the value before it, so "--frames --headless" reads as a missing
  // number, while "-5" is a value and gets the range message. "1/60" and "1.5" must fail as whole
  // texts: reading only their leading 1 would give a number in range.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown argument \"--frobnicate\" (try --help)"},
      {{"--scene"}, "--scene needs a scene name"},
      {{"--scene", ""}, "--scene needs a scene name (see --list-scenes), got an empty string"},
      {{"--bake-nav", ""}, "--bake-nav needs a scene name (see --list-scenes), got an empty string"},
      {{"--frames", "--headless"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "--frames needs a whole number from 1 to 100000000, got \"ten\""},
      {{"--frames", "-5"}, "--frames needs a whole number from 1 to 100000000, got \"-5\""},
      {{"--frames", "0"}, "--frames needs a whole number from 1 to 100000000, got \"0\""},
      {{"--dt", "nan"}, "--dt needs a frame time in seconds above 0 and at most 1, got \"nan\""},
      {{"--dt", "0"}, "--dt needs a frame time in seconds above 0 and at most 1, got \"0\""},
      {{"--dt", "1/60"}, "--dt needs a frame time in seconds above 0 and at most 1, got \"1/60\""},
      {{"--seed", "1.5"}, "--seed needs a whole number 0 or above, got \"1.5\""},
      {{"--size", "800"}, "--size needs a size like 1280x720 (64 to 16384 each way), got \"800\""},
      {{"--dump", ""}, "--dump needs a file to write the dump to, got an empty string"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the one before cannot match.
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace vl
