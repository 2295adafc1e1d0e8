#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "platform/core/Registry.hpp"

namespace vl {
namespace {

Value field(Object* o, const std::string& type, const std::string& name) {
  for (const auto& c : o->components())
    if (c->type().name == type) return c->type().field(name)->get(*c);
  return Value();
}

// The demo scene uses every physics adapter from a scene file: the capsule
// walks up stairs and a slope through a trigger, a sphere overlap pulls a
// crate, and an agent follows the capsule over the navigation mesh.
TEST(PhysicsDemo, EveryAdapterWorksFromTheSceneFile) {
  test::GameWorld w;
  ASSERT_TRUE(w.load("PhysicsDemo"));
  Object* chaser = w.scene->findPath("/Chaser");
  const Vec3 chaserStart = chaser->position();
  w.frames(600);
  Scene& s = *w.scene;

  Object* walker = s.findPath("/Walker");
  EXPECT_NEAR(walker->position().x, 4, 0.3);
  EXPECT_NEAR(walker->position().z, 12, 0.3);
  EXPECT_EQ(field(walker, "DemoWalker", "next").as<int>(), 4);  // every waypoint reached

  Object* gate = s.findPath("/Gate");
  EXPECT_EQ(field(gate, "DemoCounter", "entries").as<int>(), 1);
  EXPECT_EQ(field(gate, "DemoCounter", "lastTag").as<std::string>(), "Player");

  EXPECT_LT(s.findPath("/Crate")->position().z, 0.f);  // pulled from z = 3 towards the attractor at z = -3
  EXPECT_EQ(s.findPath("/KinematicCrate")->position(), Vec3(-3, 0.5f, 3));

  EXPECT_GT(glm::length(chaser->position() - chaserStart), 5.f);
  for (const LogLine& l : w.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace vl
