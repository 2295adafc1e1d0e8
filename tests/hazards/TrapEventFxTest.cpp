// The hammer's flash: hidden at start, shown by a strike with its burst,
// hidden one second of game time after the first of two quick strikes.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "HazardTestSupport.hpp"
#include "hazards/TrapEventFx.hpp"
#include "platform/render/ParticleEmitter.hpp"

namespace vl::test {
namespace {

TEST(TrapEventFxTest, AStrikeShowsTheEffectForOneSecondFromTheFirstStrike) {
  GameWorld w;
  Scene& s = *w.scene;
  s.beginBuild();
  Object* hammer = s.createObject("Hammer");
  auto* fx = hammer->addComponent<TrapEventFx>();
  Object* sparks = s.createObject("Sparks", hammer);
  auto* emitter = sparks->addComponent<ParticleEmitter>();
  emitter->burst = 25;
  emitter->rate = 0;
  fx->particleFX = sparks;
  s.endBuild({hammer});
  w.frames(1);
  EXPECT_FALSE(sparks->activeSelf()) << "hidden when the level starts";

  fx->HammerBump();
  EXPECT_TRUE(sparks->activeInHierarchy());
  EXPECT_EQ(emitter->aliveCount(), 25) << "the burst comes with the strike";
  w.frames(25);  // 0.5 s
  fx->HammerBump();
  w.frames(24);
  EXPECT_TRUE(sparks->activeSelf());
  w.frames(2);  // 1 s after the first strike
  EXPECT_FALSE(sparks->activeSelf());
  w.frames(30);  // the second strike's hide changes nothing
  EXPECT_FALSE(sparks->activeSelf());

  // Slow motion stretches the second.
  w.time().setTimeScale(0.5f);
  fx->HammerBump();
  w.frames(60);
  EXPECT_TRUE(sparks->activeSelf());
  w.frames(45);
  EXPECT_FALSE(sparks->activeSelf());
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});
}

TEST(TrapEventFxTest, WithoutItsEffectAStrikeDoesNothing) {
  GameWorld w;
  Scene& s = *w.scene;
  s.beginBuild();
  Object* hammer = s.createObject("Hammer");
  auto* fx = hammer->addComponent<TrapEventFx>();
  s.endBuild({hammer});
  w.frames(1);
  fx->HammerBump();
  w.frames(60);
  EXPECT_EQ(errorLines(w.log()), (std::vector<std::string>{"/Hammer TrapEventFx.particleFX: is required: give it an "
                                                           "object (\"#id\" or \"/Path\"); TrapEventFx does nothing"}));
}

}  // namespace
}  // namespace vl::test
