// --validate's warning about a level with no way back from a fall: a player
// and no trap volume below the lowest floor across the floors' span.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelChecks.hpp"
#include "Runner.hpp"
#include "platform/core/Registry.hpp"

namespace vl {
namespace {

// The type and its fields are looked up by name here, so registerAllComponents() must have run
// before a call.
SceneComponent component(const char* type, std::vector<std::pair<const char*, Value>> fields = {}) {
  SceneComponent c;
  c.type = TypeRegistry::instance().find(type);
  EXPECT_NE(c.type, nullptr) << type;
  for (auto& [name, value] : fields) c.fields.push_back({.field = c.type->field(name), .value = value, .refs = {}});
  return c;
}

SceneNode node(const char* name, Vec3 position, Vec3 scale, std::vector<SceneComponent> components) {
  SceneNode n;
  n.name = name;
  n.position = position;
  n.scale = scale;
  n.components = std::move(components);
  return n;
}

// The floors each case starts from. Ground, 20 × 1 × 40 about (0, -0.5, 0), spans x -10 to 10, y
// -1 to 0 and z -20 to 20; Deck stretches z to 32. A trap volume must therefore cover x -10 to 10,
// z -20 to 32, below y -1.
SceneDescription level(bool player, std::vector<SceneNode> more) {
  registerAllComponents();
  SceneDescription d;
  d.source = "assets/scenes/test.json";
  d.nodes.push_back(node("Ground", {0, -0.5f, 0}, {20, 1, 40}, {component("BoxCollider")}));
  d.nodes.push_back(node("Deck", {5, 2, 30}, {4, 4, 4}, {component("BoxCollider")}));  // x 3…7, z 28…32
  if (player) d.nodes.push_back(node("Player", {0, 1.1f, 0}, Vec3(1), {component("Pure_FPP_Controller")}));
  for (SceneNode& n : more) d.nodes.push_back(std::move(n));
  return d;
}

// Both components matter: the cases include a box that is not a trigger and a trigger without
// TrapTrigger, and each still warns.
SceneNode trap(Vec3 position, Vec3 scale) {
  return node("KillFloor", position, scale,
              {component("BoxCollider", {{"isTrigger", Value(true)}}), component("TrapTrigger")});
}

TEST(LevelChecks, APlayersLevelNeedsATrapVolumeUnderItsLowestFloorAcrossItsFloors) {
  // Comes before the table because trap() and component() look types up while it is built, earlier
  // than level() could register them.
  registerAllComponents();
  struct Case {
    const char* what;
    bool player;
    std::vector<SceneNode> more;
    bool warns;
  };
  // The 30 × 60 volume about x 0, z 10 reaches x -15 to 15, z -20 to 40 and covers the floors; a
  // width of 10 reaches only x -5 to 5. At y -0.5 with height 4 the top is at 1.5, above the
  // lowest floor.
  Case cases[] = {
      {"no kill floor", true, {}, true},
      {"no player: a demo", false, {}, false},
      {"a kill floor under everything", true, {trap({0, -10, 10}, {30, 4, 60})}, false},
      {"too narrow", true, {trap({0, -10, 10}, {10, 4, 60})}, true},
      {"not under the lowest floor", true, {trap({0, -0.5f, 10}, {30, 4, 60})}, true},
      {"solid, not a volume (and itself the lowest floor)",
       true,
       {node("Slab", {0, -10, 10}, {30, 4, 60}, {component("BoxCollider"), component("TrapTrigger")})},
       true},
      {"a volume that does not kill",
       true,
       {node("Zone", {0, -10, 10}, {30, 4, 60}, {component("BoxCollider", {{"isTrigger", Value(true)}})})},
       true},
  };
  for (Case& c : cases) {
    const std::vector<std::string> warnings = levelWarnings(level(c.player, std::move(c.more)));
    EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.what;
    // A failed count above does not end the test, so the check for an empty list keeps warnings[0]
    // from being read when there is none.
    if (std::string(c.what) == "no kill floor" && !warnings.empty()) {
      EXPECT_NE(warnings[0].find("assets/scenes/test.json: warning:"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("lowest floor (y -1)"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("x -10 to 10, z -20 to 32"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("templates/KillFloor.json"), std::string::npos) << warnings[0];
    }
  }
}

}  // namespace
}  // namespace vl
