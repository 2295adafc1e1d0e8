// The language carousel: five pages, wrap-around both ways, exact directions,
// and the page kept while hidden.

#include <gtest/gtest.h>

#include "PanelRig.hpp"
#include "menus/ChooseLocalPanel.hpp"

namespace vl::test {
namespace {

using Rig = PanelRig<ChooseLocalPanel>;

// The number of the shown page, "0" when none, "!" when more than one.
std::string page(const Rig& r) {
  const std::string shown = r.shown();
  if (shown.empty()) return "0";
  if (shown.find(' ') != std::string::npos) return "!";
  return shown.substr(std::string("content").size());
}

int current(const Rig& r) { return r.menu->type().field("currentContent")->get(*r.menu).as<int>(); }

TEST(ChooseLocalPanelTest, StartsOnPageOneAndWrapsBothWays) {
  Rig r;
  EXPECT_EQ(current(r), 0) << "before it starts";
  r.w.frames(1);
  EXPECT_EQ(page(r), "1");
  std::string right;
  for (int i = 0; i < 5; ++i) {
    r.menu->NextContent("right");
    right += page(r);
    EXPECT_EQ(current(r), std::stoi(page(r)));
  }
  EXPECT_EQ(right, "23451");
  std::string left;
  for (int i = 0; i < 5; ++i) {
    r.menu->NextContent("left");
    left += page(r);
  }
  EXPECT_EQ(left, "54321");
}

TEST(ChooseLocalPanelTest, OtherDirectionsDoNothing) {
  Rig r;
  r.w.frames(1);
  r.menu->NextContent("right");
  for (const char* d : {"Right", "LEFT", "", " right", "up"}) {
    r.menu->NextContent(d);
    EXPECT_EQ(page(r), "2") << '"' << d << '"';
  }
}

TEST(ChooseLocalPanelTest, AHiddenCarouselKeepsItsPage) {
  Rig r;
  r.w.frames(1);
  r.menu->NextContent("right");
  r.menu->NextContent("right");
  r.menu->object().setActive(false);
  r.w.frames(1);
  r.menu->object().setActive(true);
  r.w.frames(1);
  EXPECT_EQ(page(r), "3");
}

}  // namespace
}  // namespace vl::test
