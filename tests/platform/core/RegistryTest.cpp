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

// A base that is never registered itself, a registered kind of it, and a kind
// of that kind: lookups of either base find the kinds below it.
class Shape : public Component {
 public:
  float area = 0;
  static void reflect(TypeBuilder<Shape>& t) { t.field("area", &Shape::area); }
};
class Square : public Shape {
 public:
  float side = 1;
  static void reflect(TypeBuilder<Square>& t) { t.inherit<Shape>().field("side", &Square::side); }
};
class Tile : public Square {
 public:
  static void reflect(TypeBuilder<Tile>& t) { t.inherit<Square>(); }
};
class Holder : public Component {
 public:
  Ref<Shape> shape;
  static void reflect(TypeBuilder<Holder>& t) { t.field("shape", &Holder::shape); }
};

struct Registered {
  Registered() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Panel>("Panel");
    r.add<Bystander>("Bystander");
    r.add<Square>("Square");
    r.add<Tile>("Tile");
    r.add<Holder>("Holder");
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

TEST(Registry, LookupsFindAKindThroughTheBasesItInherits) {
  test::TestWorld w;
  Object* o = w.scene.createObject("Board");
  Bystander* by = o->addComponent<Bystander>();
  Square* square = o->addComponent<Square>();
  Tile* tile = o->addComponent<Tile>();
  Object* child = w.scene.createObject("Child", o);
  Tile* childTile = child->addComponent<Tile>();

  EXPECT_EQ(o->getComponent<Shape>(), square);
  EXPECT_EQ(o->getComponent<Square>(), square);
  EXPECT_EQ(o->getComponent<Tile>(), tile);
  EXPECT_EQ(o->getComponent<Component>(), by);
  EXPECT_EQ(o->getComponents<Shape>(), (std::vector<Shape*>{square, tile}));
  EXPECT_EQ(o->getComponentsInChildren<Tile>(), (std::vector<Tile*>{tile, childTile}));
  EXPECT_EQ(child->getComponentInParent<Bystander>(), by);
  EXPECT_EQ(child->getComponent<Square>(), childTile);
  EXPECT_EQ(child->getComponent<Bystander>(), nullptr);

  Component* c = tile;
  EXPECT_EQ(componentCast<Shape>(c), tile);
  EXPECT_EQ(componentCast<Bystander>(c), nullptr);
  EXPECT_EQ(componentCast<Tile>(static_cast<Component*>(square)), nullptr);
  EXPECT_EQ(componentCast<Shape>(static_cast<const Component*>(nullptr)), nullptr);

  // The kind takes over its bases' fields, nearest last, and a reference
  // field of the base accepts the kind but not another type.
  const TypeInfo& t = tile->type();
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[0].name, "area");
  EXPECT_EQ(t.fields[1].name, "side");
  Holder* h = child->addComponent<Holder>();
  const FieldInfo* ref = h->type().field("shape");
  ref->set(*h, Value(Ref<Component>(tile)));
  EXPECT_EQ(h->shape.get(), tile);
  ref->set(*h, Value(Ref<Component>(by)));
  EXPECT_EQ(h->shape.get(), tile);  // refused: a Bystander is no Shape

  // Registering a type again (a second engine in one test binary) keeps the first.
  EXPECT_EQ(&TypeRegistry::instance().add<Tile>("Tile"), &t);
}

}  // namespace
}  // namespace vl
