#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Runner.hpp"
#include "platform/physics2d/Collider2D.hpp"
#include "platform/physics3d/Collider.hpp"
#include "platform/ui/UiControl.hpp"

namespace vl {
namespace {

// Lookups of a base class (the rigidbody gathering its Colliders, the
// interface finding a UiControl) find only the kinds that name the base with
// inherit<Base>(): every registered kind of one of the engine's bases must.
TEST(ComponentTypes, EveryKindOfAnEngineBaseNamesItsBase) {
  registerAllComponents();
  struct Base {
    const char* name;
    TypeId id;
    bool (*derives)(const Component&);
  };
  const Base bases[] = {
      {"Collider", typeIdOf<Collider>(),
       [](const Component& c) { return dynamic_cast<const Collider*>(&c) != nullptr; }},
      {"Collider2D", typeIdOf<Collider2D>(),
       [](const Component& c) { return dynamic_cast<const Collider2D*>(&c) != nullptr; }},
      {"UiControl", typeIdOf<UiControl>(),
       [](const Component& c) { return dynamic_cast<const UiControl*>(&c) != nullptr; }},
  };
  int kinds = 0;
  for (const TypeInfo* t : TypeRegistry::instance().all()) {
    const std::unique_ptr<Component> c = t->create();
    for (const Base& b : bases) {
      const bool named = std::ranges::find(t->lineage, b.id) != t->lineage.end();
      EXPECT_EQ(named, b.derives(*c)) << t->name << " and " << b.name;
      kinds += named;
    }
  }
  EXPECT_GE(kinds, 11);  // 4 + 2 colliders, 5 controls
}

}  // namespace
}  // namespace vl
