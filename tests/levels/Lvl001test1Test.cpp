// The test level lvl001test1: it is built from the shared templates with every
// reference of the rig wired, its pause menu's buttons work, its slope and
// tunnel do what they are there for, and its demo tells its story, frame by
// frame in process and in the dump of a headless replay: the boost strip, the
// pad jump, the first checkpoint, the trap, the death and the respawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameWorld.hpp"
#include "HeadlessRun.hpp"
#include "Runner.hpp"
#include "hazards/TrapTrigger.hpp"
#include "levelflow/NoticeController.hpp"
#include "levelflow/PauseController.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/packages/CameraShake.hpp"
#include "platform/physics3d/Rigidbody.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scenes/SceneList.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiTouchLookPad.hpp"
#include "platform/ui/VariableJoystick.hpp"
#include "player/CheckpointTrigger.hpp"
#include "player/Checkpoints.hpp"
#include "player/PlayerHealth.hpp"
#include "player/Pure_FPP_Camera.hpp"
#include "player/Pure_FPP_Controller.hpp"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = "lvl001test1";
constexpr int kDemoFrames = 300;
constexpr double kDt = 0.02;
const fs::path kDemo = fs::path(VL_TEST_ASSETS) / "input" / "lvl001test1-demo.input";

// What a standing capsule's position sits above the surface it stands on.
constexpr float kStandingHeight = 1.08f;

/// A private field of a component, read the way the dump reads it.
template <class T>
T stateOf(const Component& c, const std::string& name) {
  const FieldInfo* f = c.type().field(name);
  EXPECT_NE(f, nullptr) << c.type().name << " has no field " << name;
  return f ? f->get(c).template as<T>() : T{};
}

int countLines(const Log& log, const std::string& text) {
  return int(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& l) { return l.text == text; }));
}

std::vector<std::string> errorLines(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

template <class T>
std::vector<T*> componentsOf(Scene& scene) {
  std::vector<T*> out;
  for (Object* o : scene.allObjects())
    for (T* c : o->getComponents<T>()) out.push_back(c);
  return out;
}

/// The top of a box surface the level scales from a unit box.
float topOf(const Object& box) { return box.position().y + box.localScale().y / 2; }

TEST(Lvl001test1, EverySceneAndTemplateValidatesAndTheLevelIsListed) {
  GameWorld w;
  SceneListLoad list = SceneList::load(w.engine.assets());
  ASSERT_TRUE(list) << ::testing::PrintToString(list.errors);
  EXPECT_EQ(validateAll(list.list, w.engine.assets()), std::vector<std::string>{});
  const std::vector<std::string> names = w.engine.scenes().names();
  EXPECT_NE(std::find(names.begin(), names.end(), kLevel), names.end());

  Options o;
  o.validate = true;
  o.assets = VL_TEST_ASSETS;
  EXPECT_EQ(run(o, "vaultline"), 0);
}

TEST(Lvl001test1, PiecesArePlacedAndTheRigIsWiredToTheLevel) {
  GameWorld w;
  ASSERT_TRUE(w.load(kLevel));
  Scene& s = *w.scene;
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});

  Object* player = s.findWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->parent(), nullptr);
  EXPECT_EQ(player->parent()->tag(), "PlayerContainer");
  ASSERT_NE(s.findWithTag("StartPosition"), nullptr);
  Object* camera = s.findWithTag("fppCamera");
  ASSERT_NE(camera, nullptr);

  auto* controller = player->getComponent<Pure_FPP_Controller>();
  auto* health = player->getComponent<PlayerHealth>();
  auto* look = camera->getComponent<Pure_FPP_Camera>();
  ASSERT_TRUE(controller && health && look && player->getComponent<Checkpoints>());
  auto* pause = componentsOf<PauseController>(s).at(0);
  auto* notices = componentsOf<NoticeController>(s).at(0);
  EXPECT_EQ(controller->pauseController.get(), pause);
  ASSERT_TRUE(controller->variableJoystick);
  EXPECT_TRUE(controller->SoundSource);
  EXPECT_TRUE(controller->anim);
  EXPECT_EQ(controller->CharacterCamera.get(), camera->getComponent<Camera>());
  EXPECT_EQ(health->ShakeCam.get(), camera->getComponent<CameraShake>());
  EXPECT_EQ(health->myNoticeController.get(), notices);
  EXPECT_TRUE(look->cameraTouchPad);
  EXPECT_EQ(look->HorizontalRotatingTransform.get(), player);
  EXPECT_EQ(look->VerticalRotatingTransform.get(), camera);
  // The joystick the controller reads is the one the pause hides.
  EXPECT_EQ(&controller->variableJoystick->object(), pause->Joystick.get());
  for (const Ref<Object>* canvas : {&notices->Notice_LevelEndCanvas, &notices->Notice_CheckpointCanvas,
                                    &notices->Notice_DeathCanvas, &notices->Notice_RespawnCanvas})
    EXPECT_TRUE(*canvas);
  for (const Ref<Object>* panel :
       {&pause->Joystick, &pause->GameplayCanvas, &pause->PauseCanvas, &pause->SettingsMenuCanvas,
        &pause->SettingsGraphycsCanvas, &pause->SettingsSoundsCanvas, &pause->SettingsControlsCanvas,
        &pause->SettingsLanguageCanvasBackgr, &pause->SettingsLanguageCanvas})
    EXPECT_TRUE(*panel);

  const std::vector<CheckpointTrigger*> checkpoints = componentsOf<CheckpointTrigger>(s);
  EXPECT_EQ(checkpoints.size(), 2u);
  for (CheckpointTrigger* c : checkpoints) EXPECT_EQ(c->myNoticeController.get(), notices) << c->object().path();
  EXPECT_EQ(componentsOf<TrapTrigger>(s).size(), 2u) << "the deck's trap and the kill floor";
  for (const char* tag : {"ground", "SpeedBoost", "JumpPad"}) EXPECT_NE(s.findWithTag(tag), nullptr) << tag;
  // The pad reaches the deck's wall: no gap to fall into between the two.
  Object* pad = s.findWithTag("JumpPad");
  Object* deck = s.findPath("/UpperDeck");
  ASSERT_TRUE(pad && deck);
  EXPECT_NEAR(pad->position().z + pad->localScale().z / 2, deck->position().z - deck->localScale().z / 2, 1e-4f);
  int loose = 0, kinematic = 0;
  for (Rigidbody* body : componentsOf<Rigidbody>(s)) ++(body->isKinematic ? kinematic : loose);
  EXPECT_EQ(loose, 1);
  EXPECT_EQ(kinematic, 1);
}

// The pause menu's buttons, clicked as a player clicks them: pause, the
// settings menu and each panel with its way back, resume.
TEST(Lvl001test1, PauseMenuButtonsPauseOpenEachPanelAndResume) {
  GameWorld w;
  w.input().setTouchScreen(true);  // the pause button is an on-screen control
  ASSERT_TRUE(w.load(kLevel));
  w.frames(2);
  Scene& s = *w.scene;
  auto* pause = componentsOf<PauseController>(s).at(0);
  auto click = [&](const std::string& path) {
    Object* o = s.findPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
    auto* button = o->getComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Click();
    w.frames(1);
  };
  auto shown = [&](const Ref<Object>& o) { return o->activeSelf(); };

  click("/PauseMenu/GameplayCanvas/TouchControls/PauseButton");
  EXPECT_TRUE(pause->isPaused);
  EXPECT_EQ(w.time().timeScale(), 0);
  EXPECT_TRUE(shown(pause->PauseCanvas));
  EXPECT_FALSE(shown(pause->GameplayCanvas));

  struct Panel {
    std::string button;
    const Ref<Object>* canvas;
    std::string back;
  };
  const Panel panels[] = {
      {"GraphicsButton", &pause->SettingsGraphycsCanvas,
       "/PauseMenu/GraphicsSettings/SettingsGraphycsCanvas/BackButton"},
      {"SoundsButton", &pause->SettingsSoundsCanvas, "/PauseMenu/SoundsSettings/SettingsSoundsCanvas/BackButton"},
      {"ControlsButton", &pause->SettingsControlsCanvas,
       "/PauseMenu/ControlsSettings/SettingsControlsCanvas/BackButton"},
      {"LanguageButton", &pause->SettingsLanguageCanvas, "/PauseMenu/SettingsLanguageCanvas/BackButton"},
  };
  click("/PauseMenu/PauseCanvas/SettingsButton");
  EXPECT_TRUE(shown(pause->SettingsMenuCanvas));
  EXPECT_FALSE(shown(pause->PauseCanvas));
  for (const Panel& p : panels) {
    click("/PauseMenu/SettingsMenuCanvas/" + p.button);
    EXPECT_TRUE(shown(*p.canvas)) << p.button;
    EXPECT_FALSE(shown(pause->SettingsMenuCanvas)) << p.button;
    click(p.back);
    EXPECT_FALSE(shown(*p.canvas)) << p.back;
    EXPECT_TRUE(shown(pause->SettingsMenuCanvas)) << p.back;
  }
  EXPECT_FALSE(shown(pause->SettingsLanguageCanvasBackgr));

  // Back from the settings menu is the pause screen again, still paused.
  click("/PauseMenu/SettingsMenuCanvas/BackButton");
  EXPECT_FALSE(shown(pause->SettingsMenuCanvas));
  EXPECT_TRUE(shown(pause->PauseCanvas));
  EXPECT_TRUE(pause->isPaused);

  click("/PauseMenu/PauseCanvas/ResumeButton");
  EXPECT_FALSE(pause->isPaused);
  EXPECT_EQ(w.time().timeScale(), 1);
  EXPECT_FALSE(shown(pause->PauseCanvas));
  EXPECT_TRUE(shown(pause->GameplayCanvas));
  EXPECT_TRUE(shown(pause->Joystick));
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});
}

// The surfaces the level is built to show: the slope is too steep to walk up,
// the tunnel ceiling is too low to walk under standing and high enough to
// pass crouched, and the deck ends in a ledge the player walks off.
TEST(Lvl001test1, SlopeRefusesTheWalkAndTheTunnelTakesOnlyACrouchedPlayer) {
  GameWorld w;
  w.dt = kDt;
  ASSERT_TRUE(w.load(kLevel));
  Scene& s = *w.scene;
  Object* player = s.findWithTag("Player");
  auto* controller = player->getComponent<Pure_FPP_Controller>();
  Object* slope = s.findPath("/SteepSlope");
  Object* ceiling = s.findPath("/TunnelCeiling");
  Object* deck = s.findPath("/UpperDeck");
  ASSERT_TRUE(slope && ceiling && deck);
  Input& in = w.input();
  const InputName forward = in.name("Vertical"), crouch = in.name("Crouch");
  float highest = 0;
  auto walk = [&](int frames, bool pressCrouch = false) {
    for (int i = 0; i < frames; ++i) {
      w.beginInput();
      in.setPlatformAxis(forward, 1);
      in.setPlatformButton(crouch, pressCrouch && i == 0);
      w.step();
      highest = std::max(highest, player->position().y);
    }
  };
  auto placeAt = [&](Vec3 at) {
    player->setPosition(at);
    w.beginInput();
    in.setPlatformAxis(forward, 0);
    w.step();
  };
  w.frames(5);

  // Two seconds straight at the slope from its foot: no higher than a step.
  placeAt({slope->position().x, kStandingHeight, slope->position().z - 5});
  highest = 0;
  walk(100);
  EXPECT_LT(highest, kStandingHeight + 0.35f);

  // Standing, the tunnel's ceiling stops the player at its mouth.
  const float mouth = ceiling->position().z - ceiling->localScale().z / 2;
  const float exit = ceiling->position().z + ceiling->localScale().z / 2;
  placeAt({0, kStandingHeight, mouth - 3});
  walk(100);
  EXPECT_LT(player->position().z, mouth);
  // Crouched, the player goes through, held down under the ceiling.
  bool heldDown = false;
  walk(1, true);
  for (int i = 0; i < 150 && player->position().z < exit + 1; ++i) {
    walk(1);
    if (player->position().z > mouth + 1 && player->position().z < exit - 1) heldDown |= controller->CrouchingBlocked;
  }
  EXPECT_GT(player->position().z, exit + 1);
  EXPECT_TRUE(heldDown);
  // Out in the open the crouch button stands the player up again.
  walk(1, true);
  walk(10);
  EXPECT_FALSE(controller->isCrouchRepeat);
  EXPECT_NEAR(player->position().y, kStandingHeight, 0.05f);

  // Off the far end of the deck and down to the ground below.
  const float edge = deck->position().z + deck->localScale().z / 2;
  placeAt({0, topOf(*deck) + kStandingHeight, edge - 2});
  walk(60);
  EXPECT_GT(player->position().z, edge);
  EXPECT_NEAR(player->position().y, kStandingHeight, 0.05f);
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});
}

// The demo played into the engine the way the headless runner plays it, one
// 0.02 s frame (one physics step) at a time, watching the player.
TEST(Lvl001test1, DemoBoostsJumpsOffThePadDiesInTheTrapAndRespawnsAtTheCheckpoint) {
  GameWorld w;
  w.dt = kDt;
  ASSERT_TRUE(w.load(kLevel));
  InputScriptParse parse = loadInputScript(kDemo);
  ASSERT_TRUE(parse.script) << parse.error;
  InputScriptPlayer demo(std::move(*parse.script), w.input());

  Scene& s = *w.scene;
  Object* player = s.findWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* controller = player->getComponent<Pure_FPP_Controller>();
  auto* health = player->getComponent<PlayerHealth>();
  auto* checkpoints = player->getComponent<Checkpoints>();
  auto* look = s.findWithTag("fppCamera")->getComponent<Pure_FPP_Camera>();
  auto* notices = componentsOf<NoticeController>(s).at(0);
  Object* strip = s.findWithTag("SpeedBoost");
  Object* pad = s.findWithTag("JumpPad");
  Object* trap = s.findPath("/Trap");
  Object* checkpoint1 = s.findPath("/Checkpoint1/Volume");
  ASSERT_TRUE(strip && pad && checkpoint1);

  const Ref<Object> startPoint = stateOf<Ref<Object>>(*checkpoints, "CurrentCheckpointPosition");
  int boost = -1, padJump = -1, taken = -1, death = -1, respawn = -1, protectionEnd = -1;
  float highestBeforeBoost = 0, highestAfterPad = 0, fastestRise = 0;
  Vec3 deathPlace{0};
  for (int f = 0; f < kDemoFrames; ++f) {
    w.beginInput();
    ASSERT_TRUE(demo.apply(w.time().frameCount()).empty()) << "the demo makes no calls";
    w.step();
    const Vec3 p = player->position();
    if (boost < 0) highestBeforeBoost = std::max(highestBeforeBoost, p.y);
    if (boost < 0 && controller->MoveSpeed == 16) {
      boost = f;
      EXPECT_NEAR(p.y, topOf(*strip) + kStandingHeight, 0.02f) << "standing on the strip";
    }
    if (padJump < 0 && controller->JumpSpeed == 20) padJump = f;
    if (padJump >= 0 && taken < 0) {
      highestAfterPad = std::max(highestAfterPad, p.y);
      fastestRise = std::max(fastestRise, controller->tempJumpSpeed);
    }
    if (taken < 0 && stateOf<Ref<Object>>(*checkpoints, "CurrentCheckpointPosition").get() == checkpoint1) {
      taken = f;
      EXPECT_TRUE(notices->Notice_CheckpointCanvas->activeSelf());
    }
    if (death < 0 && health->isPlayerDie) {
      death = f;
      deathPlace = p;
      EXPECT_EQ(countLines(w.log(), "die"), 1);
      EXPECT_FALSE(controller->isPlayerCanMove);
      EXPECT_TRUE(notices->Notice_DeathCanvas->activeSelf());
    }
    if (death >= 0 && respawn < 0 && !health->isLiveActive) {
      EXPECT_EQ(p, deathPlace) << "the body lies still until the respawn, frame " << f;
    }
    if (respawn < 0 && health->isLiveActive) {
      respawn = f;
      EXPECT_NEAR(p.x, checkpoint1->position().x, 1e-3f);
      EXPECT_NEAR(p.z, checkpoint1->position().z, 1e-3f);
      EXPECT_NEAR(p.y, checkpoint1->position().y, 0.05f);
      EXPECT_EQ(look->TheVerticalVector, Vec3(0));
      EXPECT_TRUE(notices->Notice_RespawnCanvas->activeSelf());
      EXPECT_FALSE(notices->Notice_DeathCanvas->activeSelf());
      EXPECT_TRUE(controller->isPlayerCanMove);
    }
    if (respawn >= 0 && protectionEnd < 0 && !health->isPlayerDie) protectionEnd = f;
  }

  // Jumped onto the strip (walking up its edge never lifts the player this
  // high), then ran onto the pad.
  ASSERT_GE(boost, 0) << "never boosted";
  EXPECT_GT(highestBeforeBoost, topOf(*strip) + kStandingHeight + 0.2f);
  ASSERT_GT(padJump, boost) << "no pad jump after the boost";
  // A 20-speed jump rises 3.8 units; a button jump 0.9.
  EXPECT_FLOAT_EQ(fastestRise, 19);
  EXPECT_GT(highestAfterPad, topOf(*pad) + kStandingHeight + 3.5f);

  ASSERT_GT(taken, padJump) << "Checkpoint1 never taken after the pad jump (start point " << startPoint->path() << ")";
  ASSERT_GT(death, taken) << "never died after the checkpoint";
  EXPECT_LE(std::abs(deathPlace.x - trap->position().x), trap->localScale().x / 2 + 0.6f);
  EXPECT_LE(std::abs(deathPlace.z - trap->position().z), trap->localScale().z / 2 + 0.6f);
  ASSERT_GT(respawn, death) << "never respawned";
  EXPECT_NEAR((respawn - death) * kDt, 1.4, kDt + 1e-9);
  ASSERT_GT(protectionEnd, respawn);
  EXPECT_NEAR((protectionEnd - respawn) * kDt, 0.3, kDt + 1e-9);

  // One death only: the player waits at the checkpoint after the respawn.
  EXPECT_EQ(countLines(w.log(), "die"), 1);
  EXPECT_EQ(countLines(w.log(), "freeLive is = 0"), 1);
  EXPECT_NEAR(player->position().z, checkpoint1->position().z, 1e-3f);
  EXPECT_EQ(w.engine.prefs().getInt("freeLiveAdvertising"), 2);
  EXPECT_EQ(errorLines(w.log()), std::vector<std::string>{});
}

// The replay as the command line runs it: its dump tells how the demo ends.
TEST(Lvl001test1, HeadlessReplayDumpEndsWithThePlayerBackAtTheCheckpoint) {
  const test::RunFolder folder;
  ASSERT_EQ(run(folder.headless(kLevel, kDemoFrames, kDemo), "vaultline"), 0);
  const nlohmann::json d = folder.dump();

  EXPECT_EQ(d["scene"], kLevel);
  EXPECT_EQ(d["frame"], kDemoFrames);
  EXPECT_EQ(d["errors"], nlohmann::json::array());
  const auto& log = d["log"];
  EXPECT_EQ(std::count(log.begin(), log.end(), "die"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "freeLive is = 0"), 1);
  ASSERT_TRUE(d["prefs"].contains("freeLiveAdvertising"));
  EXPECT_EQ(d["prefs"]["freeLiveAdvertising"]["type"], "int");
  EXPECT_EQ(d["prefs"]["freeLiveAdvertising"]["value"], 2);

  auto object = [&](const std::string& path) -> const nlohmann::json& {
    for (const auto& obj : d["objects"])
      if (obj["path"] == path) return obj;
    ADD_FAILURE() << "no object " << path << " in the dump";
    static const nlohmann::json none = nlohmann::json::object({{"position", {0, 0, 0}}, {"active", false}});
    return none;
  };
  const auto& player = object("/PlayerContainer/Player");
  const auto& volume = object("/Checkpoint1/Volume");
  const auto& health = player["components"]["PlayerHealth"];
  EXPECT_EQ(health["isPlayerDie"], false);
  EXPECT_EQ(health["isLiveActive"], true);
  EXPECT_EQ(player["components"]["Checkpoints"]["CurrentCheckpointPosition"], "/Checkpoint1/Volume");
  EXPECT_EQ(player["components"]["Pure_FPP_Controller"]["isPlayerCanMove"], true);
  for (int axis : {0, 2})
    EXPECT_NEAR(player["position"][axis].get<double>(), volume["position"][axis].get<double>(), 1e-3) << axis;
  EXPECT_NEAR(player["position"][1].get<double>(), volume["position"][1].get<double>(), 0.05);
  EXPECT_EQ(object("/Notices/Notice_RespawnCanvas")["active"], true);
  EXPECT_EQ(object("/Notices/Notice_DeathCanvas")["active"], false);
  EXPECT_EQ(object("/Notices/Notice_CheckpointCanvas")["active"], false);
}

}  // namespace
}  // namespace vl::test
