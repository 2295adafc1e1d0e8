#pragma once
// A game world for the hazard tests: objects with one component each, built
// in code, and the component's private state read the way the dump reads it.

#include <gtest/gtest.h>

#include <string>

#include "GameWorld.hpp"

namespace vl::test {

struct HazardWorld : GameWorld {
  /// A shown object at the root, with a component of type T set up by `setup`
  /// before it wakes.
  template <class T, class Setup>
  T* add(const std::string& name, Vec3 position, Setup&& setup) {
    scene->beginBuild();
    Object* o = scene->createObject(name);
    o->setPosition(position);
    T* c = o->addComponent<T>();
    setup(*c);
    scene->endBuild({o});
    return c;
  }
  /// A plain object (a waypoint, a target).
  Object* point(const std::string& name, Vec3 position) {
    Object* o = scene->createObject(name);
    o->setPosition(position);
    return o;
  }
  int errors() {
    int n = 0;
    for (const LogLine& l : engine.log().lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }
};

/// A registered field of a component, read the way the dump reads it.
template <class V>
V stateOf(const Component& c, const std::string& name) {
  const FieldInfo* f = c.type().field(name);
  EXPECT_NE(f, nullptr) << c.type().name << " has no field " << name;
  return f ? f->get(c).template as<V>() : V{};
}

}  // namespace vl::test
