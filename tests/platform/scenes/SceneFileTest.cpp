/*
 * Loads well-formed scenes and checks the objects that come out of them. Most tests use one shared
 * scene, Good.json, and each looks at a different side of it: the tree and placements, field
 * values and references, a template with overrides, and parsing on a worker thread apart from
 * building. Parsing yields a description and building turns it into objects, so one description
 * can be built more than once. The last test reads the game's own scene list and checks the order
 * of its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ExpectVec.hpp"
#include "SceneTestSupport.hpp"
#include "platform/scenes/SceneList.hpp"

namespace vl {
namespace {

using test::expectNear;
using test::SceneWorld;
using test::TestCamera;
using test::TestLight;
using test::TestMover;

// VL_TEST_DATA has to be a string literal set by the build, because it is joined to the next
// literal at compile time.
const char* const kData = VL_TEST_DATA "/data/assets";

TEST(SceneFile, GoodSceneBuildsTheTreeWithPlacementsTagsAndActiveFlags) {
  SceneWorld w(kData);
  SceneLoad load = loadSceneInto(w.scene, "scenes/Good.json");
  ASSERT_TRUE(load) << ::testing::PrintToString(load.errors);
  ASSERT_EQ(load.roots.size(), 3u);
  // The returned roots must be the scene's roots in the same order; the world held no others
  // before the load.
  EXPECT_EQ(load.roots, w.scene.roots());

  Object* world = w.scene.findPath("/World");
  ASSERT_TRUE(world);
  EXPECT_EQ(world->tag(), "ground");
  expectNear(world->localPosition(), {1, 2, 3});
  expectNear(world->localEulerAngles(), {0, 90, 0});
  expectNear(world->localScale(), {2, 2, 2});
  ASSERT_EQ(world->children().size(), 2u);
  EXPECT_EQ(world->children()[0]->name(), "Lamp");
  EXPECT_EQ(world->children()[1]->name(), "Eye");

  Object* lamp = w.scene.findPath("/World/Lamp");
  EXPECT_FALSE(lamp->activeSelf());
  // The lamp is switched off by its own flag. Its sibling Eye is active in the hierarchy, which
  // shows that their parent World is active.
  EXPECT_FALSE(lamp->activeInHierarchy());
  EXPECT_EQ(lamp->tag(), "Untagged");
  EXPECT_FLOAT_EQ(lamp->getComponent<TestLight>()->intensity, 2.5f);
  EXPECT_TRUE(w.scene.findPath("/World/Eye")->activeInHierarchy());
}

TEST(SceneFile, FieldValuesOfEveryKindAndReferencesAreSetBeforeAwake) {
  SceneWorld w(kData);
  ASSERT_TRUE(loadSceneInto(w.scene, "scenes/Good.json"));
  Object* mover = w.scene.findPath("/Mover");
  auto* m = mover->getComponent<TestMover>();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->loop);
  EXPECT_EQ(m->count, 7);
  EXPECT_FLOAT_EQ(m->speed, 3.f);
  EXPECT_EQ(m->label, "lvl002 (1_hard)");
  EXPECT_EQ(m->offset, Vec2(0.5f, -1.f));
  EXPECT_EQ(m->direction, Vec3(0, 0, 1));
  // EXPECT_EQ allows no rounding, so the green channel must come out as exactly 128 / 255, and
  // alpha as 1.
  EXPECT_EQ(m->tint, (Color{1.f, 128.f / 255.f, 0.f, 1.f}));
  expectNear(eulerFromQuat(m->turn), {0, 0, 90});
  EXPECT_EQ(m->weights, (std::vector<float>{1.f, 0.5f, 0.25f}));

  Object* lamp = w.scene.findPath("/World/Lamp");
  Object* eye = w.scene.findPath("/World/Eye");
  EXPECT_EQ(m->target.get(), lamp);
  EXPECT_EQ(m->camera.get(), eye->getComponent<TestCamera>());
  ASSERT_EQ(m->waypoints.size(), 3u);
  EXPECT_EQ(m->waypoints[0].get(), lamp);
  EXPECT_EQ(m->waypoints[1].get(), eye);
  // A null item keeps its place in the list, so the size stays 3 and later indices would not
  // shift.
  EXPECT_EQ(m->waypoints[2].get(), nullptr);
  ASSERT_TRUE(m->clip);
  EXPECT_EQ(m->clip->text, "beep");
  EXPECT_EQ(m->clip.path(), "clips/beep.clip");
  // The checks above see only the end state. This flag covers the order: references are filled in
  // before Awake runs.
  EXPECT_TRUE(m->targetSetBeforeAwake);

  EXPECT_FALSE(mover->getComponent<TestLight>()->enabled());
  EXPECT_EQ(m->steps, 0);
}

TEST(SceneFile, TemplatePlacementTakesItsOverridesAndKeepsItsOwnReferences) {
  SceneWorld w(kData);
  ASSERT_TRUE(loadSceneInto(w.scene, "scenes/Good.json"));
  Object* player = w.scene.findPath("/Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->tag(), "PlayerContainer");
  expectNear(player->localPosition(), {10, 0, 0});

  Object* head = w.scene.findPath("/Player/Head");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->tag(), "MainCamera");
  expectNear(head->localPosition(), {0, 1.6f, 0});
  EXPECT_FLOAT_EQ(head->getComponent<TestCamera>()->fov, 90.f);

  auto* rig = player->getComponent<TestMover>();
  EXPECT_FLOAT_EQ(rig->speed, 5.f);
  // The template's reference leads to the head of this placed copy, while target leads out of the
  // template to an object of the scene.
  EXPECT_EQ(rig->camera.get(), head->getComponent<TestCamera>());
  EXPECT_EQ(rig->target.get(), w.scene.findPath("/World/Lamp"));

  // A nested template, renamed by its placement, and a child the scene adds.
  Object* start = w.scene.findPath("/Player/Start");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->tag(), "StartPosition");
  // This is the world position, so the 10 from the player's own placement shows up in it.
  expectNear(start->position(), {10, 0, -2});
  // The child added by the scene comes after the template's own children, at index 2.
  ASSERT_EQ(player->children().size(), 3u);
  EXPECT_EQ(player->children()[2]->tag(), "added");
}

TEST(SceneFile, ParseOnAWorkerThreadMakesNoEntityAndBuildsLaterOnTheMainThread) {
  SceneWorld w(kData);
  // The handle table hands a freed slot out again with the next generation:
  // a probe made after the parse lands exactly there only if the worker
  // created no Entity meanwhile.
  std::uint32_t slot, generation;
  {
    // Notes which slot and generation a new object gets, then frees the slot at once, before the
    // worker starts.
    Object* probe = w.scene.createObject("probe");
    slot = probe->slotIndex();
    generation = probe->slotGeneration();
    w.scene.destroyImmediate(probe);
  }
  SceneParse parsed;
  std::thread worker([&] { parsed = parseSceneFile(w.assets, "scenes/Good.json"); });
  // Nothing touches the result until the join, so `parsed` needs no lock.
  worker.join();
  ASSERT_TRUE(parsed) << ::testing::PrintToString(parsed.errors);
  Object* probe = w.scene.createObject("probe");
  EXPECT_EQ(probe->slotIndex(), slot);
  // Exactly one step up means the slot was reused once, by this probe.
  EXPECT_EQ(probe->slotGeneration(), generation + 1);
  w.scene.destroyImmediate(probe);

  std::vector<Object*> roots = buildScene(*parsed.scene, w.scene);
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(w.scene.findPath("/Mover")->getComponent<TestMover>()->target.get(), w.scene.findPath("/World/Lamp"));

  // One description builds any number of times.
  std::vector<Object*> again = buildScene(*parsed.scene, w.scene);
  EXPECT_EQ(again.size(), 3u);
  // The second build makes new objects instead of returning the first ones.
  EXPECT_NE(again[0], roots[0]);
}

TEST(SceneFile, TheGamesSceneListStartsWithTheFirstLaunchThenTheMenusThenTheLevels) {
  SceneWorld w(VL_TEST_ASSETS);
  SceneListLoad list = SceneList::load(w.assets);
  ASSERT_TRUE(list) << ::testing::PrintToString(list.errors);
  ASSERT_TRUE(list.list.at(0));
  EXPECT_EQ(list.list.at(0)->name, "Launch");
  EXPECT_EQ(list.list.at(0)->file, "scenes/Launch.json");
  EXPECT_EQ(list.list.indexOf("MainMenu"), 1);
  EXPECT_EQ(list.list.indexOf("SelectLevel"), 2);
  // Then the season's levels in season order, the challenge levels, the test
  // scenes, the side game and the demos: each group, as far as it exists, in
  // one run with nothing of another group between.
  const std::vector<std::vector<std::string>> groups = {
      {"TrainingBegin", "LavaTown", "Ruins", "FantasyDino", "NightTown", "SawChill", "LavaTownTwo", "DinoTerror",
       "FinalFantasy"},
      {"GetOut", "TrashRock"},
      {"lvl001", "lvl002", "lvl002 (1_hard)", "lvl002 (1_hard)script", "lvl001nolava", "lvl001test1", "lvl001test2",
       "TestMenu"},
      {"Prototype2D"}};
  // The first three places, 0 to 2, were checked above, so the groups start at 3.
  int next = 3;
  for (const auto& group : groups) {
    for (const std::string& name : group) {
      const int at = list.list.indexOf(name);
      // A scene that is not in the list takes up no place: without Ruins, FantasyDino would have
      // to follow LavaTown directly. After a mismatch, counting resumes from the position found,
      // so one gap gives one failure and not a whole series.
      if (at < 0) continue;
      EXPECT_EQ(at, next) << name;
      next = at + 1;
    }
  }
  // The loop skips absent names and would pass with no levels at all, so one name from each of two
  // groups must exist.
  EXPECT_GE(list.list.indexOf("TrainingBegin"), 0);
  EXPECT_GE(list.list.indexOf("lvl001test1"), 0);
}

}  // namespace
}  // namespace vl
