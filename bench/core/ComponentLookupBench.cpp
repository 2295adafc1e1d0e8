// Component lookups over a level-sized scene: each object carries a mesh, a
// collider kind, a body and a script, as lvl001test1's objects do (84 objects,
// 159 components). One iteration looks up one type on every object.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Scene.hpp"
#include "platform/core/log.hpp"

namespace {

class LookMesh : public vl::Component {};
class LookCollider : public vl::Component {
 public:
  bool isTrigger = false;
  static void reflect(vl::TypeBuilder<LookCollider>& t) { t.field("isTrigger", &LookCollider::isTrigger); }
};
class LookBox : public LookCollider {
 public:
  static void reflect(vl::TypeBuilder<LookBox>& t) { t.inherit<LookCollider>(); }
};
class LookBody : public vl::Component {};
class LookScript : public vl::Component {};
class LookAbsent : public vl::Component {};

struct Level {
  vl::Time time;
  vl::Log log;
  vl::Assets assets;
  vl::Scene scene{vl::SceneContext{time, log, assets, nullptr}, "bench"};
  vl::Object* root = nullptr;

  explicit Level(int objects) {
    static bool registered = [] {
      vl::TypeRegistry& r = vl::TypeRegistry::instance();
      r.add<LookMesh>("LookMesh");
      r.add<LookBox>("LookBox");
      r.add<LookBody>("LookBody");
      r.add<LookScript>("LookScript");
      r.add<LookAbsent>("LookAbsent");
      return true;
    }();
    (void)registered;
    log.setEcho(false);
    root = scene.createObject("Level");
    // Groups of ten under one parent, as a level's rooms hold their props.
    vl::Object* group = nullptr;
    for (int i = 0; i < objects; ++i) {
      if (i % 10 == 0) group = scene.createObject("group" + std::to_string(i / 10), root);
      vl::Object* o = scene.createObject("o" + std::to_string(i), group);
      o->addComponent<LookMesh>();
      o->addComponent<LookBox>();
      o->addComponent<LookBody>();
      o->addComponent<LookScript>();
    }
  }
  template <class T>
  int lookUpEach() const {
    int found = 0;
    for (const vl::Object* group : root->children())
      for (const vl::Object* o : group->children()) found += o->getComponent<T>() != nullptr;
    return found;
  }
};

template <class T>
void BM_GetComponent(benchmark::State& state) {
  Level level(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(level.lookUpEach<T>());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The last component of each object, found by its own type.
void BM_GetComponentLast(benchmark::State& state) { BM_GetComponent<LookScript>(state); }
// The collider kind, found through its base.
void BM_GetComponentBase(benchmark::State& state) { BM_GetComponent<LookCollider>(state); }
// A type no object has: every component is looked at.
void BM_GetComponentMissing(benchmark::State& state) { BM_GetComponent<LookAbsent>(state); }

// Every collider of the level from its root, through hidden checks and the tree.
void BM_GetComponentsInChildren(benchmark::State& state) {
  Level level(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(level.root->getComponentsInChildren<LookCollider>().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_GetComponentLast)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetComponentBase)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetComponentMissing)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetComponentsInChildren)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
