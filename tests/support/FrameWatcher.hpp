#pragma once
// A front end for the frame loop that draws nothing and looks at the running
// scene after every frame instead: `frames` counts the frames run so far (the
// next frame's number), so a script line "at N" has had its effect when it is
// N + 1. A scene that has just replaced another starts in the frame after.

#include <cstdint>
#include <functional>
#include <utility>

#include "FrameLoop.hpp"
#include "platform/core/Scene.hpp"
#include "platform/engine/Engine.hpp"

namespace vl::test {

class FrameWatcher : public FrontEnd {
 public:
  FrameWatcher(Engine& engine, std::function<void(int frames, Scene&)> look)
      : engine_(engine), look_(std::move(look)) {}
  std::uint64_t defaultFrames() const override { return 0; }
  double frameTime(std::uint64_t) override { return 0.02; }
  void present(bool, bool) override { look_(++frames_, *engine_.scene()); }

 private:
  Engine& engine_;
  std::function<void(int frames, Scene&)> look_;
  int frames_ = 0;
};

}  // namespace vl::test
