// While a watched best run plays, the window hands on only the pause's and
// the restart's keys and buttons (as the player has bound them); closing the
// gate lets go of what was held, so the watched run is not pressed for.

#include <gtest/gtest.h>

#include "LiveInputGate.hpp"

namespace vl {
namespace {

TEST(LiveInputGate, OnlyThePausesAndTheRestartsKeysAndButtonsPassWhileClosed) {
  Input input;
  LiveInputGate gate(input);
  EXPECT_TRUE(gate.passes(Key::W) && gate.passes(PadButton::South) && gate.passesPointer());

  input.beginFrame(1);
  input.setKey(Key::W, true);
  input.setKey(Key::Escape, true);
  input.setMouseButton(Mouse::Left, true);
  input.setGamepadButton(PadButton::South, true);
  input.setGamepadAxis(PadAxis::LeftX, 1.f);
  gate.setOpen(false);
  EXPECT_FALSE(input.keyHeld(Key::W));
  EXPECT_TRUE(input.keyHeld(Key::Escape)) << "a key that passes is left as it is";
  EXPECT_FALSE(input.mouseButtonHeld(Mouse::Left));
  EXPECT_FALSE(input.gamepadButtonHeld(PadButton::South));
  EXPECT_EQ(input.axis("Horizontal"), 0.f);

  const std::pair<Key, bool> keys[] = {{Key::Escape, true}, {Key::R, true}, {Key::W, false}, {Key::Space, false}};
  for (const auto& [key, passes] : keys) EXPECT_EQ(gate.passes(key), passes) << keyName(key);
  const std::pair<PadButton, bool> buttons[] = {
      {PadButton::Start, true}, {PadButton::Back, true}, {PadButton::South, false}};
  for (const auto& [button, passes] : buttons) EXPECT_EQ(gate.passes(button), passes) << padButtonName(button);
  EXPECT_FALSE(gate.passesPointer());

  // The player's own keys: the restart moved to T lets T through, and R no more.
  ASSERT_EQ(input.rebindKey(GameAction::Restart, Key::T), "");
  EXPECT_TRUE(gate.passes(Key::T));
  EXPECT_FALSE(gate.passes(Key::R));

  gate.setOpen(true);
  EXPECT_TRUE(gate.passes(Key::W) && gate.passesPointer());
}

}  // namespace
}  // namespace vl
