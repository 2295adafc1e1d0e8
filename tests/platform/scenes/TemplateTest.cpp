/*
 * Loads templates from the checked-in test assets and instantiates them in a bare scene. One test
 * checks where a copy lands and that its references point into that copy; the other follows an
 * asset field from one template to another and copies what it finds. Loads go through the world's
 * assets, which hand out one shared template per path.
 */
#include <gtest/gtest.h>

#include "ExpectVec.hpp"
#include "SceneTestSupport.hpp"

namespace vl {
namespace {

using test::expectNear;
using test::SceneWorld;
using test::TestCamera;
using test::TestMover;
using test::TestSpawner;

// VL_TEST_DATA must be a string literal, as it is joined to the path at compile time.
const char* const kData = VL_TEST_DATA "/data/assets";

TEST(Template, InstantiatePlacesACopyInTheWorldWhoseReferencesStayInsideIt) {
  SceneWorld w(kData);
  std::string error;
  Asset<Template> rig = w.assets.load<Template>("templates/Rig.json", error);
  ASSERT_TRUE(rig) << error;
  EXPECT_EQ(rig->name(), "Rig");

  Object* parent = w.scene.createObject("Spawned");
  // A moved and turned parent tells world placement from local: read as local, {1, 2, 3} would end
  // up elsewhere.
  parent->setLocalPosition({0, 0, 5});
  parent->setLocalEulerAngles({0, 90, 0});
  Object* a = instantiate(w.scene, *rig, {1, 2, 3}, quatFromEuler({0, 45, 0}), parent);
  Object* b = instantiate(w.scene, *rig, {0, 0, 0}, identityQuat());

  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(b->parent(), nullptr);
  expectNear(a->position(), {1, 2, 3});
  expectNear(a->eulerAngles(), {0, 45, 0});
  EXPECT_EQ(a->tag(), "PlayerContainer");
  ASSERT_TRUE(a->find("Head") && a->find("Start"));
  EXPECT_EQ(a->find("Start")->tag(), "StartPosition");
  EXPECT_TRUE(a->find("Head")->activeInHierarchy());

  auto* camA = a->find("Head")->getComponent<TestCamera>();
  auto* camB = b->find("Head")->getComponent<TestCamera>();
  // Each copy's mover must hold the camera under its own Head, not the template's or the other
  // copy's.
  EXPECT_EQ(a->getComponent<TestMover>()->camera.get(), camA);
  EXPECT_EQ(b->getComponent<TestMover>()->camera.get(), camB);
  EXPECT_FLOAT_EQ(camA->fov, 60.f);
}

TEST(Template, AssetFieldOfTypeTemplateLoadsTheSharedTemplate) {
  SceneWorld w(kData);
  std::string error;
  Asset<Template> spawnerTemplate = w.assets.load<Template>("templates/Spawner.json", error);
  ASSERT_TRUE(spawnerTemplate) << error;
  Object* spawner = instantiate(w.scene, *spawnerTemplate, {0, 0, 0}, identityQuat());
  const Asset<Template>& prefab = spawner->getComponent<TestSpawner>()->prefab;
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab.path(), "templates/Rig.json");
  // Equal pointers show that the field and a direct load share one template.
  EXPECT_EQ(prefab.get(), w.assets.load<Template>("templates/Rig.json", error).get());

  Object* copy = instantiate(w.scene, *prefab, {4, 0, 0}, identityQuat());
  EXPECT_EQ(copy->name(), "Rig");
  expectNear(copy->position(), {4, 0, 0});
}

}  // namespace
}  // namespace vl
