#pragma once
// A bare scene (no engine) with the render components registered and the
// game's asset folder, for the render components' tests. Objects are built
// the way a scene file builds them: fields set first, then woken together.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl::test {

struct RenderScene {
  Time time;
  Log log;
  Assets assets{VL_TEST_ASSETS};
  /// No renderer until a test sets one.
  RunDevices devices;
  Scene scene;

  /// The seed is the scene's: what particles draw at random starts from it.
  explicit RenderScene(std::uint64_t seed = 1)
      : scene(SceneContext{time, log, assets, nullptr, seed, &devices}, "Render") {
    log.setEcho(false);
    static const bool registered = [] {
      registerRenderComponents();
      return true;
    }();
    (void)registered;
    registerMeshAssets(assets);
    registerRenderAssets(assets);
  }

  /// Makes an object and its components inside one build, so `setup` sets
  /// fields before anything wakes.
  Object* build(const std::string& name, Vec3 position, Vec3 euler, const std::function<void(Object&)>& setup) {
    scene.beginBuild();
    Object* o = scene.createObject(name);
    o->setLocalPosition(position);
    o->setLocalEulerAngles(euler);
    setup(*o);
    scene.endBuild({o});
    return o;
  }

  template <class T>
  Asset<T> load(const std::string& path) {
    std::string error;
    Asset<T> a = assets.load<T>(path, error);
    EXPECT_TRUE(a) << error;
    return a;
  }

  RenderSystem& renderSystem() { return scene.system<RenderSystem>(); }
};

}  // namespace vl::test
