#pragma once
// A bare scene with its own clocks, for core tests.

#include <string>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace vl::test {

struct TestWorld {
  Time time;
  Log log;
  Assets assets;
  Scene scene{SceneContext{time, log, assets, nullptr}, "Test"};
  TestWorld() { log.setEcho(false); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) scene.runFrame(dt);
  }
};

}  // namespace vl::test
