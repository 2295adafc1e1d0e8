/*
 * Checks that a name stands for its text: equal texts give equal names, whichever string or thread
 * they came from, and the empty text equals the default name. Looking a text up returns the
 * existing name or an empty one, and leaves nothing behind. The second test carries this over to
 * object tags, which can be compared and searched by a ready name or by plain text.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestWorld.hpp"
#include "platform/core/Name.hpp"

namespace vl {
namespace {

TEST(Name, EqualTextsAreOneNameAndLookingUpMakesNone) {
  const Name a("SpeedBoost"), b(std::string("Speed") + "Boost"), c("JumpPad");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.str(), "SpeedBoost");
  EXPECT_EQ(Name(""), Name());
  EXPECT_TRUE(Name().empty());
  EXPECT_EQ(Name().str(), "");

  EXPECT_EQ(Name::find("SpeedBoost"), a);
  EXPECT_FALSE(Name::find("a tag no one ever made"));
  EXPECT_FALSE(Name::find("a tag no one ever made"));  // the first look-up made nothing

  // Scene files are read on a loading thread while the game makes names.
  std::vector<Name> made[2];
  auto make = [](std::vector<Name>& out) {
    for (int i = 0; i < 200; ++i) out.emplace_back("threaded" + std::to_string(i));
  };
  // Each thread fills its own vector, so only the making of names is shared. The thread would copy
  // its argument without std::ref, leaving made[1] empty.
  std::thread other(make, std::ref(made[1]));
  make(made[0]);
  other.join();
  EXPECT_EQ(made[0], made[1]);
}

TEST(Name, TagsCompareAndLookUpByName) {
  test::TestWorld w;
  Object* player = w.scene.createObject("Player");
  player->setTag("Player");
  Object* crate = w.scene.createObject("Crate");
  const Name playerTag("Player");
  EXPECT_TRUE(player->compareTag(playerTag));
  EXPECT_FALSE(crate->compareTag(playerTag));
  EXPECT_TRUE(crate->compareTag("Untagged"));
  EXPECT_EQ(crate->tag(), "Untagged");
  EXPECT_EQ(w.scene.findWithTag(playerTag), player);
  crate->setTag(playerTag);
  EXPECT_EQ(w.scene.findAllWithTag("Player"), (std::vector<Object*>{player, crate}));
  EXPECT_EQ(w.scene.findWithTag("never a tag"), nullptr);
  EXPECT_TRUE(w.scene.findAllWithTag("never a tag").empty());
}

}  // namespace
}  // namespace vl
