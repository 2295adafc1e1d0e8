#include <gtest/gtest.h>

#include "TestWorld.hpp"

namespace vl {
namespace {

// A component with one operation of each argument kind an interface control can bind.
class Panel : public Component {
 public:
  std::string request;
  float volume = 1;
  int page = 0;
  bool on = false;
  Object* target = nullptr;
  int multiJumps = 0;
  float secret_ = 3;

  void SetRequest(const std::string& s) { request = s; }
  void SetVolume(float v) { volume = v; }
  void SetPage(int p) { page = p; }
  void SetOn(bool b) { on = b; }
  void Open(Object* o) { target = o; }
  void MultiJump() { ++multiJumps; }
  static void reflect(TypeBuilder<Panel>& t) {
    t.field("request", &Panel::request)
        .field("volume", &Panel::volume)
        .state("secret", &Panel::secret_)
        .op("SetRequest", &Panel::SetRequest)
        .op("SetVolume", &Panel::SetVolume)
        .op("SetPage", &Panel::SetPage)
        .op("SetOn", &Panel::SetOn)
        .op("Open", &Panel::Open)
        .op("MultiJump", &Panel::MultiJump);
  }
};

class Bystander : public Component {};

struct Registered {
  Registered() {
    TypeRegistry::instance().add<Panel>("Panel");
    TypeRegistry::instance().add<Bystander>("Bystander");
  }
} registered;

TEST(Registry, FieldsAndOperationsByName) {
  test::TestWorld w;
  Object* o = w.scene.createObject("Menu");
  Panel* p = o->addComponent<Panel>();
  const TypeInfo& t = p->type();
  EXPECT_EQ(t.name, "Panel");
  ASSERT_NE(t.field("volume"), nullptr);
  EXPECT_FALSE(t.field("volume")->readOnly);
  EXPECT_TRUE(t.field("secret")->readOnly);
  EXPECT_EQ(t.field("secret")->get(*p).as<float>(), 3.f);
  t.field("volume")->set(*p, Value(0.25f));
  EXPECT_EQ(p->volume, 0.25f);

  EXPECT_TRUE(p->call("SetRequest", Value("season1_HermesTrials")));
  EXPECT_TRUE(p->call("SetVolume", Value(0.5f)));
  EXPECT_TRUE(p->call("SetPage", Value(3)));
  EXPECT_TRUE(p->call("SetOn", Value(true)));
  EXPECT_TRUE(p->call("Open", Value(Ref<Object>(o))));
  EXPECT_FALSE(p->call("NoSuchOperation", Value()));
  EXPECT_EQ(p->request, "season1_HermesTrials");
  EXPECT_EQ(p->volume, 0.5f);
  EXPECT_EQ(p->page, 3);
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->target, o);
}

TEST(Registry, MessagesReachEveryComponentThatHasTheOperation) {
  test::TestWorld w;
  Object* o = w.scene.createObject("Effect");
  Panel* a = o->addComponent<Panel>();
  Panel* b = o->addComponent<Panel>();
  o->addComponent<Bystander>();  // has no MultiJump: no error
  EXPECT_EQ(o->sendMessage("MultiJump"), 2);
  EXPECT_EQ(a->multiJumps + b->multiJumps, 2);
  EXPECT_EQ(o->sendMessage("Nothing"), 0);
  o->setActive(false);
  EXPECT_EQ(o->sendMessage("MultiJump"), 0);  // hidden objects get no messages
}

}  // namespace
}  // namespace vl
