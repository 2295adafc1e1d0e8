// The finish volume: what the player's entry hides, shows, stops and stores,
// the music's fade in game time, and a second entry.

#include <gtest/gtest.h>

#include "RespawnRig.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vl::test {
namespace {

struct FinishLevel : ::testing::Test {
  std::unique_ptr<RespawnRig> rig;
  EndLevelTrigger* finish = nullptr;
  Object *finishVolume, *screen, *screenBg, *joystick, *gameplay;
  AudioSource* music = nullptr;

  // Each test calls this first, since it assigns every pointer of the fixture. The callback runs
  // while RespawnRig is being constructed, when the rig member is still empty, so it must work
  // through r.
  void build(const std::string& key = "season1_LavaTown") {
    rig = std::make_unique<RespawnRig>([&](RespawnRig& r) {
      Scene& s = *r.scene;
      auto shown = [&](const char* name) { return s.createObject(name); };
      screen = shown("LevelComplete_Canvas");
      screenBg = shown("LevelComplete_CanvasBg");
      joystick = shown("Joystick");
      gameplay = shown("GameplayCanvas");
      Object* musicObject = s.createObject("Music");
      music = musicObject->addComponent<AudioSource>();
      // The start volume differs from both ends of the fade, so the tests can tell a fade that
      // begins at 0 from one that begins at the current volume.
      music->volume = 0.8f;
      finishVolume = s.createObject("Finish");
      finishVolume->setPosition({-20, 1, 0});
      auto* box = finishVolume->addComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3(2);
      finish = finishVolume->addComponent<EndLevelTrigger>();
      finish->LevelComplete_Canvas = screen;
      finish->LevelComplete_CanvasBg = screenBg;
      finish->Joystick = joystick;
      finish->GameplayCanvas = gameplay;
      finish->PureFPP = r.controller;
      finish->PureFPPCamera = r.look;
      finish->PlayerModel = &r.animator->object();
      finish->MusicSinXbg = music;
      finish->keySaveLevel = key;
    });
  }
};

TEST_F(FinishLevel, StartHidesTheScreenAndThePlayersEntryEndsTheLevel) {
  build();
  // Both screens were created active, so being hidden here is the work of the component's start.
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_FALSE(screenBg->activeSelf());
  EXPECT_FALSE(finish->isLevelEnd);

  rig->teleport(finishVolume->position());
  EXPECT_TRUE(finish->isLevelEnd);
  EXPECT_EQ(rig->prefs().getInt("season1_LavaTown"), 1);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_TRUE(screenBg->activeSelf());
  EXPECT_FALSE(joystick->activeSelf());
  EXPECT_FALSE(gameplay->activeSelf());
  EXPECT_FALSE(rig->animator->object().activeSelf());
  EXPECT_FALSE(rig->controller->enabled());
  EXPECT_FALSE(rig->look->enabled());
  // Entered in the frame's physics step: one frame of the fade has run.
  EXPECT_NEAR(music->volume, 0.5f * (0.02f / 8.f), 1e-6f);
  for (const LogLine& line : rig->log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(FinishLevel, MusicRisesToHalfOverEightSecondsOfGameTime) {
  build();
  rig->teleport(finishVolume->position());
  // The entry frame already ran one 0.02 s step of the fade, so 3.98 s more makes 4 of the 8
  // seconds, and half of 0.5 is 0.25.
  rig->run(4 - 0.02);
  EXPECT_NEAR(music->volume, 0.25f, 1e-4f);
  // With the time scale at 0, three seconds of frames go by without moving the volume.
  rig->setTimeScale(0);
  rig->run(3);
  EXPECT_NEAR(music->volume, 0.25f, 1e-4f);
  rig->setTimeScale(1);
  rig->run(4);
  EXPECT_NEAR(music->volume, 0.5f, 1e-6f);
  rig->run(1);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_EQ(finish->runningRoutines("StartFade"), 0);
}

TEST_F(FinishLevel, ASecondEntryRepeatsTheSequenceWithOneFade) {
  build();
  rig->teleport(finishVolume->position());
  rig->run(2);
  // Clearing the stored value shows that the second entry writes it again.
  rig->prefs().setInt("season1_LavaTown", 0);
  finish->onTriggerEnter(*rig->capsule);
  // The restart begins at the first step again, 0.5 * 0.02 / 8 = 0.00125; the first fade had
  // reached about 0.126 by then.
  EXPECT_FLOAT_EQ(music->volume, 0.5f * (0.02f / 8.f));
  // The earlier fade must be gone, as two running at once would both write the volume.
  EXPECT_EQ(finish->runningRoutines("StartFade"), 1);
  EXPECT_EQ(rig->prefs().getInt("season1_LavaTown"), 1);
  rig->run(4 - 0.02);
  EXPECT_NEAR(music->volume, 0.25f, 1e-4f);
}

TEST_F(FinishLevel, OtherCollidersAndAnUnknownKeyChangeNothingStored) {
  build("season1_Nowhere");
  // A key outside the known ones is reported while the level starts, before any entry.
  EXPECT_EQ(rig->log().count(
                "/Finish EndLevelTrigger.keySaveLevel: \"season1_Nowhere\" is not a level's progress key; use one "
                "of \"season1_TrainingBegin\" ... \"season1_TrashRock\""),
            1);
  Object* prop = rig->scene->createObject("Crate");
  auto* box = prop->addComponent<BoxCollider>();
  finish->onTriggerEnter(*box);
  EXPECT_FALSE(finish->isLevelEnd);
  // An unknown key does not keep the level from ending; it just leaves the progress unstored.
  finish->onTriggerEnter(*rig->capsule);
  EXPECT_TRUE(finish->isLevelEnd);
  EXPECT_EQ(rig->prefs().entries().size(), 1u);  // freeLiveAdvertising only
}

}  // namespace
}  // namespace vl::test
