#include <gtest/gtest.h>

#include "TestWorld.hpp"

namespace vl {
namespace {

std::vector<std::string> gCalls;

// Records every engine call it gets, as "name:call".
class Recorder : public Component {
 public:
  std::string label = "r";
  void awake() override { gCalls.push_back(label + ":awake"); }
  void onEnable() override { gCalls.push_back(label + ":enable"); }
  void start() override { gCalls.push_back(label + ":start"); }
  void fixedUpdate() override { gCalls.push_back(label + ":fixed"); }
  void update() override { gCalls.push_back(label + ":update"); }
  void lateUpdate() override { gCalls.push_back(label + ":late"); }
  void onDisable() override { gCalls.push_back(label + ":disable"); }
  void onDestroy() override { gCalls.push_back(label + ":destroy"); }
  static void reflect(TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
};

// Defines no frame calls: it must not sit on any list.
class Quiet : public Component {};

struct Registered {
  Registered() {
    TypeRegistry::instance().add<Recorder>("Recorder");
    TypeRegistry::instance().add<Quiet>("Quiet");
  }
} registered;

Recorder* addRecorder(Object* o, const std::string& label) {
  auto* r = o->addComponent<Recorder>();
  r->label = label;
  return r;
}

TEST(Lifecycle, LoadedSceneCreatesEverythingBeforeAnyStartThenRunsInFrameOrder) {
  test::TestWorld w;
  gCalls.clear();
  w.scene.beginBuild();
  Object* a = w.scene.createObject("A");
  Object* b = w.scene.createObject("B", a);
  Object* hidden = w.scene.createObject("Hidden");
  hidden->setActive(false);
  addRecorder(a, "a");
  addRecorder(b, "b");
  addRecorder(hidden, "h");
  w.scene.endBuild({a, hidden});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));

  gCalls.clear();
  w.scene.runFrame(0.02);  // exactly one fixed step
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update",
                                              "a:late", "b:late"}));

  // The hidden object wakes when first shown; its start comes before its first call.
  gCalls.clear();
  hidden->setActive(true);
  w.scene.runFrame(0.0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"h:awake", "h:enable", "h:start", "a:update", "b:update", "h:update",
                                              "a:late", "b:late", "h:late"}));
}

TEST(Lifecycle, HideShowDisableAndDestroy) {
  test::TestWorld w;
  gCalls.clear();
  w.scene.beginBuild();
  Object* a = w.scene.createObject("A");
  Object* b = w.scene.createObject("B", a);
  Recorder* ra = addRecorder(a, "a");
  addRecorder(b, "b");
  w.scene.endBuild({a});
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));

  gCalls.clear();
  a->setActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  b->setActive(false);  // already hidden through its parent: no calls
  a->setActive(true);   // b stays hidden: it is itself inactive
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:disable", "b:disable", "a:enable"}));

  gCalls.clear();
  ra->setEnabled(false);
  w.scene.runFrame(0.0);
  ra->setEnabled(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:disable", "a:enable"}));  // never started while disabled

  gCalls.clear();
  w.scene.destroy(a);
  EXPECT_TRUE(a->isDestroyed());
  Ref<Object> ref(a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  w.scene.runFrame(0.0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(w.scene.roots().size(), 0u);
  // start, update and late ran in the frame, then the destruction at its end.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a:start", "a:update", "a:late", "a:disable", "a:destroy", "b:destroy"}));
}

TEST(Lifecycle, OnlyComponentsWithFrameCallsAreOnTheList) {
  test::TestWorld w;
  Object* o = w.scene.createObject("O");
  for (int i = 0; i < 50; ++i) o->addComponent<Quiet>();
  addRecorder(o, "r");
  EXPECT_EQ(w.scene.updateListSize(), 1u);
}

TEST(Lifecycle, TagLookupAndComponentLookupInChildren) {
  test::TestWorld w;
  Object* root = w.scene.createObject("PlayerContainer");
  root->setTag("PlayerContainer");
  Object* player = w.scene.createObject("Player", root);
  player->setTag("Player");
  Object* cam = w.scene.createObject("Camera", player);
  cam->setTag("fppCamera");
  addRecorder(cam, "cam");
  Object* other = w.scene.createObject("Other");
  other->setTag("Player");
  other->setActive(false);

  EXPECT_EQ(w.scene.findWithTag("Player"), player);
  EXPECT_EQ(w.scene.findAllWithTag("Player").size(), 1u);  // hidden objects are not found
  EXPECT_EQ(w.scene.findPath("/PlayerContainer/Player/Camera"), cam);
  EXPECT_EQ(cam->path(), "/PlayerContainer/Player/Camera");
  EXPECT_NE(root->getComponentInChildren<Recorder>(), nullptr);
  cam->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->getComponentInChildren<Recorder>(true), nullptr);
}

TEST(Lifecycle, RefsReadNullOnceTheTargetIsGone) {
  test::TestWorld w;
  Object* o = w.scene.createObject("O");
  Ref<Recorder> r(addRecorder(o, "x"));
  w.scene.destroyImmediate(o);
  EXPECT_FALSE(r);
  // A new object reusing the slot does not revive the old handle.
  Object* n = w.scene.createObject("N");
  addRecorder(n, "y");
  EXPECT_FALSE(r);
}

}  // namespace
}  // namespace vl
