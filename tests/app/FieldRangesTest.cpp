// The ranges every registered component gives its fields must hold its own
// defaults: a range that refused a default would fault every scene.

#include <gtest/gtest.h>

#include "Runner.hpp"
#include "platform/core/Registry.hpp"

namespace vl {
namespace {

std::vector<float> numbersOf(const Value& v) {
  if (v.is<float>()) return {v.as<float>()};
  if (v.is<int>()) return {float(v.as<int>())};
  if (v.is<Vec2>()) return {v.as<Vec2>().x, v.as<Vec2>().y};
  if (v.is<Vec3>()) return {v.as<Vec3>().x, v.as<Vec3>().y, v.as<Vec3>().z};
  std::vector<float> all;
  if (v.is<ValueList>())
    for (const Value& item : v.as<ValueList>().items)
      for (float n : numbersOf(item)) all.push_back(n);
  return all;
}

TEST(FieldRanges, EveryComponentsDefaultsLieWithinItsRanges) {
  registerAllComponents();
  int ranged = 0;
  for (const TypeInfo* type : TypeRegistry::instance().all()) {
    std::unique_ptr<Component> fresh = type->create();
    for (const FieldInfo& f : type->fields) {
      if (!f.range.bounded()) continue;
      ++ranged;
      for (float n : numbersOf(f.get(*fresh)))
        EXPECT_TRUE(f.range.contains(n)) << type->name << "." << f.name << " = " << n << ", " << f.range.text();
    }
  }
  EXPECT_GT(ranged, 0);
}

}  // namespace
}  // namespace vl
