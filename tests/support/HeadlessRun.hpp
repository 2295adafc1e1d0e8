#pragma once
// Headless runs of the game as the executable makes them, each test in a
// folder of its own: the preferences and replays under data/, the dump in
// out.json, the scripts a test writes beside them. The frames are the fixed
// 0.02 s of the committed scripts, so a script plays the same every time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Options.hpp"
#include "TempFolder.hpp"

namespace vl::test {

class RunFolder : public TempFolder {
 public:
  RunFolder() : TempFolder("vl-run") {}

  /// A headless run of the scene (empty: the first of the scene list) for
  /// `frames` frames with the game's assets, playing the script if one is given.
  Options headless(const std::string& scene, std::uint64_t frames, const std::filesystem::path& script = {}) const {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.frames = frames;
    o.dt = 0.02;
    o.input = script;
    o.assets = VL_TEST_ASSETS;
    o.dataDir = dataDir();
    o.dump = *this / "out.json";
    return o;
  }
  std::filesystem::path dataDir() const { return *this / "data"; }
  /// What the last run dumped.
  nlohmann::json dump() const { return nlohmann::json::parse(std::ifstream(*this / "out.json")); }
};

/// A test whose runs share one folder.
struct HeadlessRunTest : ::testing::Test {
  RunFolder folder;
};

}  // namespace vl::test
