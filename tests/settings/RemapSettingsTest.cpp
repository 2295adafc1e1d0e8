// Remapping: a moved jump key jumps and the old one no longer does, a clash
// is refused with a message, and the choices come back after a restart.

#include <gtest/gtest.h>

#include "PlayerRig.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "settings/RemapSettings.hpp"

namespace vl::test {
namespace {

RemapSettings* addRemap(GameWorld& w) {
  Scene& s = *w.scene;
  s.beginBuild();
  Object* o = s.createObject("Remap");
  auto* remap = o->addComponent<RemapSettings>();
  s.endBuild({o});
  return remap;
}

// A key held for one frame, then let go.
void tap(PlayerRig& rig, Key key) {
  rig.w.beginInput();
  rig.w.input().setKey(key, true);
  rig.w.step();
  rig.w.beginInput();
  rig.w.input().setKey(key, false);
  rig.w.step();
}

TEST(RemapSettings, AMovedJumpKeyJumpsAndTheOldOneDoesNot) {
  PlayerRig rig;
  RemapSettings* remap = addRemap(rig.w);
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(5);

  EXPECT_EQ(remap->RebindKey(GameAction::Jump, Key::J), "");
  const float ground = rig.y();
  tap(rig, Key::Space);
  rig.frames(5);
  EXPECT_NEAR(rig.y(), ground, 0.01f) << "the old key no longer jumps";
  tap(rig, Key::J);
  rig.frames(5);
  EXPECT_GT(rig.y(), ground + 0.2f) << "the new one does";
  EXPECT_EQ(rig.w.engine.prefs().getString("controlsKey_Jump"), "J");
}

TEST(RemapSettings, ClashesAreRefusedWithAMessageAndChangeNothing) {
  GameWorld w;
  RemapSettings* remap = addRemap(w);
  w.frames(1);
  Input& in = w.input();
  struct Case {
    std::function<std::string()> change;
    std::string message;
  } cases[] = {
      {[&] { return remap->RebindKey(GameAction::Jump, Key::C); }, "\"C\" is already bound to Crouch"},
      {[&] { return remap->RebindKey(GameAction::Pause, Key::W); }, "\"W\" is already bound to MoveForward"},
      {[&] { return remap->RebindKey(GameAction::Jump, Key::LeftArrow); },
       "\"LeftArrow\" is already bound to MoveLeft"},
      {[&] { return remap->RebindPadButton(GameAction::Crouch, PadButton::South); },
       "\"South\" is already bound to Jump"},
      {[&] { return remap->RebindPadButton(GameAction::MoveLeft, PadButton::West); },
       "MoveLeft takes no gamepad button: the left stick moves"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.change(), c.message);
    EXPECT_EQ(remap->message(), c.message);
    EXPECT_EQ(in.actionBindings(), ActionBindings{}) << c.message;
  }
  // The refused key still does what it did.
  w.beginInput();
  in.setKey(Key::C, true);
  EXPECT_TRUE(in.buttonDown("Crouch"));
  EXPECT_FALSE(in.buttonDown("Jump"));
  w.step();

  // Moving crouch away frees C for the jump.
  EXPECT_EQ(remap->RebindKey(GameAction::Crouch, Key::X), "");
  EXPECT_EQ(remap->RebindKey(GameAction::Jump, Key::C), "");
  EXPECT_EQ(remap->message(), "");
}

TEST(RemapSettings, ChoicesSurviveARestartAndTheResetBringsBackTheGamesOwn) {
  GameWorld w;
  RemapSettings* remap = addRemap(w);
  w.frames(1);
  ASSERT_EQ(remap->RebindKey(GameAction::MoveForward, Key::I), "");
  ASSERT_EQ(remap->RebindPadButton(GameAction::Pause, PadButton::Back), "");
  // A new run starts with the game's own bindings and the same store.
  w.input().setActionBindings(ActionBindings{});
  w.scene = &w.engine.scenes().replaceWithEmpty("Again");
  remap = addRemap(w);
  w.frames(1);
  const ActionBindings& b = w.input().actionBindings();
  EXPECT_EQ(b.key(GameAction::MoveForward), Key::I);
  EXPECT_EQ(b.padButton(GameAction::Pause), PadButton::Back);
  w.beginInput();
  w.input().setKey(Key::I, true);
  EXPECT_EQ(w.input().axis("Vertical"), 1.f);
  w.input().setGamepadButton(PadButton::Back, true);
  EXPECT_TRUE(w.input().buttonDown("Cancel")) << "cancel goes with pause";
  w.step();

  remap->SetDefault_AllBindings();
  EXPECT_EQ(w.input().actionBindings(), ActionBindings{});
  EXPECT_EQ(w.engine.prefs().getString("controlsKey_MoveForward"), "W");
  EXPECT_EQ(w.engine.prefs().getString("controlsPad_Pause"), "Start");
}

TEST(RemapSettings, BadStoredNamesAndClashesFallBackWithAMessage) {
  GameWorld w;
  w.engine.prefs().setString("controlsKey_Jump", "NotAKey");
  w.engine.prefs().setString("controlsKey_Crouch", "J");
  w.engine.prefs().setString("controlsPad_Jump", "Banana");
  addRemap(w);
  w.frames(1);
  EXPECT_EQ(w.input().actionBindings().key(GameAction::Jump), Key::Space);
  EXPECT_EQ(w.input().actionBindings().key(GameAction::Crouch), Key::J);
  EXPECT_EQ(w.input().actionBindings().padButton(GameAction::Jump), PadButton::South);

  GameWorld clash;
  clash.engine.prefs().setString("controlsKey_Jump", "W");
  addRemap(clash);
  clash.frames(1);
  EXPECT_EQ(clash.input().actionBindings(), ActionBindings{});
  EXPECT_EQ(clash.engine.prefs().getString("controlsKey_Jump"), "Space") << "written back as applied";
}

}  // namespace
}  // namespace vl::test
