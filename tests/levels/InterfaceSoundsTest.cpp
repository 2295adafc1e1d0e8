// Every button and toggle a player meets clicks through ButtonReact: the
// menus, the test menu and the levels, their pause menus, settings panels
// and level-complete screens, shown or not. Sliders make no click (a drag
// would rattle).

#include <gtest/gtest.h>

#include <algorithm>

#include "GameWorld.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"

namespace vl::test {
namespace {

bool clicks(const std::vector<CallBinding>& calls) {
  return std::any_of(calls.begin(), calls.end(), [](const CallBinding& c) { return c.component == "ButtonReact"; });
}

TEST(InterfaceSounds, EveryButtonAndToggleOfTheGamesScenesClicks) {
  for (const char* name : {"Launch", "MainMenu", "SelectLevel", "TestMenu", "lvl001test1", "HazardsDemo"}) {
    GameWorld w;
    ASSERT_TRUE(w.load(name)) << name;
    int controls = 0;
    for (Object* o : w.scene->allObjects()) {
      if (auto* b = o->getComponent<Button>()) {
        ++controls;
        EXPECT_TRUE(clicks(b->onClick)) << name << ": the button " << o->path() << " makes no click";
      }
      if (auto* t = o->getComponent<Toggle>()) {
        ++controls;
        EXPECT_TRUE(clicks(t->onValueChanged)) << name << ": the toggle " << o->path() << " makes no click";
      }
    }
    EXPECT_GT(controls, 0) << name;
  }
}

}  // namespace
}  // namespace vl::test
