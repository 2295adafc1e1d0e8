// Remapping: a moved jump key jumps and the old one no longer does, a clash
// is refused with a message, and the choices come back after a restart.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerRig.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiText.hpp"
#include "settings/RemapSettings.hpp"

namespace vl::test {
namespace {

// Adds a page without rows or a message label to the current scene, for tests that call the
// rebinding methods directly. The component belongs to the scene, so a test that replaces the
// scene has to call this again. Stored bindings are checked only after a frame has run.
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
  // The release gets a frame of its own, so that the next tap counts as a fresh press and not as a
  // key still held.
  rig.w.beginInput();
  rig.w.input().setKey(key, true);
  rig.w.step();
  rig.w.beginInput();
  rig.w.input().setKey(key, false);
  rig.w.step();
}

// The keys page's rows for jump and a move, each with its labels.
struct KeysPage {
  GameWorld w;
  RemapSettings* remap = nullptr;
  UiText *jumpKey = nullptr, *jumpPad = nullptr, *forwardKey = nullptr, *message = nullptr;

  // Builds the rows as children of the page and wires their labels before endBuild, then runs a
  // frame so that the labels carry the current bindings. The row helper takes the key label by
  // reference to fill the member, and the pad label by pointer, since a move has no pad label and
  // passes null.
  KeysPage() {
    Scene& s = *w.scene;
    s.beginBuild();
    Object* o = s.createObject("Remap");
    remap = o->addComponent<RemapSettings>();
    auto row = [&](const char* action, UiText*& key, UiText** pad) {
      Object* r = s.createObject(action, o);
      auto* rr = r->addComponent<RemapRow>();
      rr->action = action;
      key = s.createObject("Key", r)->addComponent<UiText>();
      rr->keyLabel = key;
      // The comma keeps both assignments under the one condition, so a row without a pad label
      // leaves padLabel alone.
      if (pad) *pad = s.createObject("Pad", r)->addComponent<UiText>(), rr->padLabel = *pad;
    };
    row("Jump", jumpKey, &jumpPad);
    row("MoveForward", forwardKey, nullptr);
    message = s.createObject("Message", o)->addComponent<UiText>();
    remap->messageText = message;
    s.endBuild({o});
    w.frames(1);
  }
  // One frame in which the key or button goes down (and nothing else).
  void press(Key key) {
    w.beginInput();
    w.input().setKey(key, true);
    // Read after the key went down and before the step, so it tells whether the game would see
    // Pause in that same frame or the waiting row kept the press to itself.
    pressedPause = w.input().buttonDown("Pause");
    w.step();
    w.beginInput();
    w.input().setKey(key, false);
    w.step();
  }
  void press(PadButton button) {
    w.beginInput();
    w.input().setGamepadButton(button, true);
    w.step();
    w.beginInput();
    w.input().setGamepadButton(button, false);
    w.step();
  }
  void click() {
    w.beginInput();
    w.input().setMouseButton(Mouse::Left, true);
    w.step();
    w.beginInput();
    w.input().setMouseButton(Mouse::Left, false);
    w.step();
  }
  // Holds the result of the latest key press only; pad buttons and clicks leave it as it was.
  bool pressedPause = false;
};

TEST(RemapSettings, ARowTakesTheNextPressAndNothingElseSeesIt) {
  KeysPage p;
  // A reference, so the checks below see each later rebinding without asking again.
  const ActionBindings& b = p.w.input().actionBindings();
  EXPECT_EQ(p.jumpKey->text, "SPACE");
  EXPECT_EQ(p.jumpPad->text, "SOUTH");
  EXPECT_EQ(p.forwardKey->text, "W");

  p.remap->CaptureKey("Jump");
  EXPECT_EQ(p.jumpKey->text, "Press a key");
  // Escape does not cancel the wait: it is tried like any other key and refused because Pause has
  // it.
  p.press(Key::Escape);
  EXPECT_FALSE(p.pressedPause) << "the waiting row took the press";
  EXPECT_EQ(p.remap->message(), "\"Escape\" is already bound to Pause");
  // The label words the refusal for the player, with the key in capitals and no quotes, while
  // message() keeps the names the bindings use.
  EXPECT_EQ(p.message->text, "ESCAPE is already bound to Pause");
  EXPECT_EQ(p.jumpKey->text, "SPACE");

  p.remap->CaptureKey("Jump");
  p.press(Key::J);
  EXPECT_EQ(b.key(GameAction::Jump), Key::J);
  EXPECT_EQ(p.jumpKey->text, "J");
  // A successful change clears the refusal left from the attempt before.
  EXPECT_EQ(p.message->text, "");
  EXPECT_EQ(p.w.engine.prefs().getString("controlsKey_Jump"), "J");

  p.remap->CapturePadButton("Jump");
  EXPECT_EQ(p.jumpPad->text, "Press a button");
  p.press(PadButton::North);
  EXPECT_EQ(b.padButton(GameAction::Jump), PadButton::North);
  EXPECT_EQ(p.jumpPad->text, "NORTH");

  // A key where a button is wanted, and the other way round.
  p.remap->CapturePadButton("Jump");
  // A press from the wrong device is refused with a message and binds nothing, which the two
  // binding checks below confirm for both directions.
  p.press(Key::K);
  EXPECT_EQ(p.message->text, "Press a gamepad button for Jump, not a key");
  p.remap->CaptureKey("Jump");
  p.press(PadButton::West);
  EXPECT_EQ(p.message->text, "Press a key for Jump, not a gamepad button");
  EXPECT_EQ(b.key(GameAction::Jump), Key::J);
  EXPECT_EQ(b.padButton(GameAction::Jump), PadButton::North);

  // A move is refused at once, without waiting for a press, so capturing stays off.
  p.remap->CapturePadButton("MoveForward");
  EXPECT_EQ(p.message->text, "Forward takes no gamepad button: the left stick moves");
  EXPECT_FALSE(p.w.input().capturing());
}

TEST(RemapSettings, AClickOrClosingThePageEndsTheWaitWithNothingChanged) {
  KeysPage p;
  p.remap->CaptureKey("MoveForward");
  p.click();
  EXPECT_EQ(p.forwardKey->text, "W");
  p.press(Key::I);
  // Default-constructed bindings are the game's own set, so equality means that nothing at all was
  // changed.
  EXPECT_EQ(p.w.input().actionBindings(), ActionBindings{}) << "the wait is over";

  p.remap->CaptureKey("MoveForward");
  p.remap->CloseKeys();
  EXPECT_FALSE(p.w.input().capturing());
  EXPECT_EQ(p.forwardKey->text, "W");
  // The same key that the waiting row swallowed in the test above now reaches Pause, which shows
  // that closing the page gave the keys back.
  p.press(Key::Escape);
  EXPECT_TRUE(p.pressedPause) << "keys are the game's again";

  // An unknown action name starts no wait and is reported as an error in the log.
  p.remap->CaptureKey("Fly");
  EXPECT_FALSE(p.w.input().capturing());
  const auto& lines = p.w.log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
    return l.level == LogLevel::Error && l.text.find("\"Fly\" is no action") != std::string::npos;
  }));
}

TEST(RemapSettings, AMovedJumpKeyJumpsAndTheOldOneDoesNot) {
  PlayerRig rig;
  RemapSettings* remap = addRemap(rig.w);
  // The player has to stand on the ground first. In the air the old key would fail to jump for the
  // wrong reason, and the height taken below would not be steady.
  ASSERT_TRUE(rig.until([&] { return rig.grounded(); }));
  rig.frames(5);

  // An empty string means success; a refusal returns its message.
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
    // Held as a function so that each change runs inside the loop. Called while the table is
    // built, they would all have run before the first check.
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
      {[&] { return remap->RebindKey(GameAction::Jump, Key::R); }, "\"R\" is already bound to Restart"},
      {[&] { return remap->RebindPadButton(GameAction::Pause, PadButton::Back); },
       "\"Back\" is already bound to Restart"},
      {[&] { return remap->RebindKey(GameAction::Restart, Key::Space); }, "\"Space\" is already bound to Jump"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.change(), c.message);
    EXPECT_EQ(remap->message(), c.message);
    // Compares the whole set after each refusal, so neither the action asked for nor the one that
    // owns the key may have moved.
    EXPECT_EQ(in.actionBindings(), ActionBindings{}) << c.message;
  }
  // The refused key still does what it did.
  w.beginInput();
  in.setKey(Key::C, true);
  EXPECT_TRUE(in.buttonDown("Crouch"));
  EXPECT_FALSE(in.buttonDown("Jump"));
  w.step();

  // Moving crouch away frees C for the jump; moving the restart frees R.
  EXPECT_EQ(remap->RebindKey(GameAction::Crouch, Key::X), "");
  // This works only after crouch has moved to X; the other way round it would be refused, as the
  // first case of the table shows.
  EXPECT_EQ(remap->RebindKey(GameAction::Jump, Key::C), "");
  EXPECT_EQ(remap->message(), "");
  EXPECT_EQ(remap->RebindKey(GameAction::Restart, Key::T), "");
  EXPECT_EQ(remap->RebindKey(GameAction::Crouch, Key::R), "");
  w.beginInput();
  in.setKey(Key::T, true);
  in.setKey(Key::R, true);
  EXPECT_TRUE(in.buttonDown("Restart"));
  EXPECT_TRUE(in.buttonDown("Crouch"));
  // T is let go while R stays down, so the check below sees R alone: it now crouches and must not
  // hold Restart.
  in.setKey(Key::T, false);
  w.step();
  w.beginInput();
  EXPECT_FALSE(in.buttonHeld("Restart")) << "R restarts no more";
  w.step();
}

TEST(RemapSettings, ChoicesSurviveARestartAndTheResetBringsBackTheGamesOwn) {
  GameWorld w;
  RemapSettings* remap = addRemap(w);
  w.frames(1);
  ASSERT_EQ(remap->RebindKey(GameAction::MoveForward, Key::I), "");
  ASSERT_EQ(remap->RebindPadButton(GameAction::Pause, PadButton::West), "");
  // A new run starts with the game's own bindings and the same store.
  w.input().setActionBindings(ActionBindings{});
  // The old page goes with its scene, so the pointer is taken anew below. With the input back on
  // default bindings, the store is the only place the two choices can still come from.
  w.scene = &w.engine.scenes().replaceWithEmpty("Again");
  remap = addRemap(w);
  w.frames(1);
  const ActionBindings& b = w.input().actionBindings();
  EXPECT_EQ(b.key(GameAction::MoveForward), Key::I);
  EXPECT_EQ(b.padButton(GameAction::Pause), PadButton::West);
  w.beginInput();
  w.input().setKey(Key::I, true);
  // Goes through the axis the movement reads, so it proves that the restored key works and is not
  // merely listed.
  EXPECT_EQ(w.input().axis("Vertical"), 1.f);
  w.input().setGamepadButton(PadButton::West, true);
  EXPECT_TRUE(w.input().buttonDown("Cancel")) << "cancel goes with pause";
  w.step();

  remap->SetDefault_AllBindings();
  EXPECT_EQ(w.input().actionBindings(), ActionBindings{});
  // The reset writes the default names into the store instead of leaving the old choices there, so
  // the next start finds W and Start.
  EXPECT_EQ(w.engine.prefs().getString("controlsKey_MoveForward"), "W");
  EXPECT_EQ(w.engine.prefs().getString("controlsPad_Pause"), "Start");
}

TEST(RemapSettings, BadStoredNamesAndClashesFallBackWithAMessage) {
  GameWorld w;
  // A bad name costs only its own entry: jump falls back to Space and South, while the valid J for
  // crouch is kept.
  w.engine.prefs().setString("controlsKey_Jump", "NotAKey");
  w.engine.prefs().setString("controlsKey_Crouch", "J");
  w.engine.prefs().setString("controlsPad_Jump", "Banana");
  addRemap(w);
  w.frames(1);
  EXPECT_EQ(w.input().actionBindings().key(GameAction::Jump), Key::Space);
  EXPECT_EQ(w.input().actionBindings().key(GameAction::Crouch), Key::J);
  EXPECT_EQ(w.input().actionBindings().padButton(GameAction::Jump), PadButton::South);

  // A second world, because this case needs a store with nothing else in it. W is a real key but
  // belongs to MoveForward, so jump goes back to Space.
  GameWorld clash;
  clash.engine.prefs().setString("controlsKey_Jump", "W");
  addRemap(clash);
  clash.frames(1);
  EXPECT_EQ(clash.input().actionBindings(), ActionBindings{});
  EXPECT_EQ(clash.engine.prefs().getString("controlsKey_Jump"), "Space") << "written back as applied";
}

}  // namespace
}  // namespace vl::test
