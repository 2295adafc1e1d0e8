// Every scene of the scene list shows something in the window: mesh
// renderers to draw, and a camera (its own, or the overview camera for a demo
// without one) that has them in view.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vl {
namespace {

TEST(EveryScene, HasSomethingToDrawInFrontOfItsCamera) {
  test::GameWorld w;
  const std::vector<std::string> names = w.engine.scenes().names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(w.load(name));
    w.frames(3);
    RenderSystem& rs = w.scene->system<RenderSystem>();
    EXPECT_GT(rs.rendererCount(), 0u) << "nothing to draw";
    const SceneView v = rs.view();
    EXPECT_TRUE(v.frame.drawSky);
    const Vec3 forward = v.frame.camera.rotation * Vec3(0, 0, 1);
    // A corner of a renderer's unit box within 60° of where the camera looks.
    int inView = 0;
    for (Object* o : w.scene->allObjects()) {
      if (!o->activeInHierarchy() || !o->getComponent<MeshRenderer>()) continue;
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        const Vec3 p(o->localToWorld() * Vec4(corner, 1.f));
        if (glm::dot(glm::normalize(p - v.frame.camera.position), forward) > 0.5f) {
          ++inView;
          break;
        }
      }
    }
    EXPECT_GT(inView, 0) << "no renderer in front of the camera";
  }
}

}  // namespace
}  // namespace vl
