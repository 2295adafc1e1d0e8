// The side game: moving and the jump that only the floor gives back, the
// health and score texts, falling objects that hurt, score and vanish,
// projectiles, and game over with the reload of the scene list's first scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameWorld.hpp"
#include "hazards/SpawnMega.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputScriptPlayer.hpp"
#include "platform/physics2d/BoxCollider2D.hpp"
#include "platform/physics2d/Rigidbody2D.hpp"
#include "platform/ui/UiText.hpp"
#include "prototype2d/PlayerScript.hpp"
#include "prototype2d/Projectile.hpp"
#include "prototype2d/badObject.hpp"
#include "prototype2d/scoreManager.hpp"

namespace vl::test {
namespace {

// A floor, a player standing on it, a ceiling above and the score, built in code.
struct SideGame {
  GameWorld w;
  PlayerScript* player = nullptr;
  Rigidbody2D* body = nullptr;
  BoxCollider2D* playerCollider = nullptr;
  BoxCollider2D* floorCollider = nullptr;
  UiText* healthText = nullptr;
  UiText* scoreText = nullptr;
  Object* gameOver = nullptr;

  SideGame() {
    Scene& s = *w.scene;
    s.beginBuild();
    Object* floor = s.createObject("Floor");
    floor->setTag("floor");
    floor->setPosition({0, -0.5f, 0});
    floorCollider = floor->addComponent<BoxCollider2D>();
    floorCollider->size = {40.f, 1.f};
    Object* ceiling = s.createObject("Ceiling");
    ceiling->setPosition({0, 3.f, 0});
    ceiling->addComponent<BoxCollider2D>()->size = {40.f, 1.f};
    Object* hud = s.createObject("Hud");
    healthText = hud->addComponent<UiText>();
    scoreText = s.createObject("ScoreText")->addComponent<UiText>();
    gameOver = s.createObject("GameOver");
    gameOver->setActive(false);
    Object* p = s.createObject("Player");
    p->setTag("Player");
    p->setPosition({0, 0.5f, 0});
    body = p->addComponent<Rigidbody2D>();
    body->fixedRotation = true;
    playerCollider = p->addComponent<BoxCollider2D>();
    playerCollider->friction = 0.f;
    player = p->addComponent<PlayerScript>();
    player->healthText = healthText;
    player->gameOver = gameOver;
    Object* score = s.createObject("Score");
    score->addComponent<scoreManager>()->scoreText = scoreText;
    s.endBuild({floor, ceiling, hud, &scoreText->object(), gameOver, p, score});
    w.frames(5);
  }
  ~SideGame() { SpawnMega::isDead = false; }

  /// One frame with these keys held (a key held since the last frame is not pressed again).
  void frame(std::initializer_list<Key> keys) {
    w.beginInput();
    for (Key k : {Key::LeftArrow, Key::RightArrow, Key::Space}) w.input().setKey(k, false);
    for (Key k : keys) w.input().setKey(k, true);
    w.step();
  }
  void release() { frame({}); }
  /// A falling object dropped at (x, y).
  Object* drop(float x, float y, bool projectile = false) {
    Object* o = w.scene->createObject(projectile ? "Projectile" : "Falling");
    o->setPosition({x, y, 0});
    o->addComponent<Rigidbody2D>();
    o->addComponent<BoxCollider2D>();
    if (projectile) {
      o->addComponent<Projectile>();
    } else {
      o->addComponent<badObject>();
    }
    return o;
  }
};

TEST(SideGame, StartResetsHealthAndScoreAndShowsThem) {
  PlayerScript::Health = -50.f;
  scoreManager::Score = 7;
  SideGame g;
  EXPECT_EQ(PlayerScript::Health, 100.f);
  EXPECT_EQ(scoreManager::Score, 0);
  EXPECT_EQ(g.healthText->text, "Health 100");
  EXPECT_EQ(g.scoreText->text, "Score: 0");
  scoreManager::Score = 3;
  g.w.frames(1);
  EXPECT_EQ(g.scoreText->text, "Score: 3");
}

TEST(SideGame, ArrowsPushSidewaysUpToTenMetresASecondAndTheEdgesHold) {
  struct Case {
    const char* name;
    std::initializer_list<Key> keys;
    float speed;  // after one second
    float x;      // after three seconds
  };
  const Case cases[] = {
      {"right", {Key::RightArrow}, 10.f, 8.5f},
      {"left", {Key::LeftArrow}, -10.f, -8.5f},
      {"both cancel", {Key::LeftArrow, Key::RightArrow}, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideGame g;
    for (int i = 0; i < 50; ++i) g.frame(c.keys);
    EXPECT_NEAR(g.body->velocity().x, c.speed, 1e-4f);
    for (int i = 0; i < 100; ++i) g.frame(c.keys);
    // Held at the edge on every step; a step's travel (top speed plus the
    // push of that step) may show past it until the next step's clamp.
    const float dt = float(g.w.dt);
    const float travel = (PlayerScript::kMaxSpeed + PlayerScript::kPush * dt) * dt + 1e-3f;
    EXPECT_NEAR(g.player->object().position().x, c.x, travel);
  }
}

TEST(SideGame, TheJumpComesBackOnlyFromTheFloor) {
  SideGame g;
  ASSERT_TRUE(g.player->canJump());
  g.frame({Key::Space});
  EXPECT_FLOAT_EQ(g.body->velocity().y, 7.f);
  EXPECT_FALSE(g.player->canJump());
  // Pressed again and again in the air, the head hitting the ceiling: no
  // second jump (free flight would rise to 3 m; the ceiling stops it at 2 m).
  float highest = 0.f;
  for (int i = 0; i < 16; ++i) {
    g.release();
    float before = g.body->velocity().y;
    g.frame({Key::Space});
    EXPECT_LE(g.body->velocity().y, before + 1e-4f) << "frame " << i;
    EXPECT_FALSE(g.player->canJump()) << "frame " << i;
    highest = std::max(highest, g.player->object().position().y);
  }
  EXPECT_NEAR(highest, 2.f, 0.02f);
  // Back on the floor, the jump returns.
  for (int i = 0; i < 50 && !g.player->canJump(); ++i) g.release();
  EXPECT_TRUE(g.player->canJump());
  EXPECT_NEAR(g.player->object().position().y, 0.5f, 0.05f);
  g.frame({Key::Space});
  EXPECT_FLOAT_EQ(g.body->velocity().y, 7.f);
}

TEST(SideGame, FourHitsEndTheGameAndAFifthShowsBelowZero) {
  SideGame g;
  Object* rock = g.drop(5.f, 10.f);
  g.w.frames(1);
  badObject* bad = rock->getComponent<badObject>();
  const char* texts[] = {"Health 75", "Health 50", "Health 25", "Health 0", "Health -25"};
  for (int hit = 0; hit < 5; ++hit) {
    SCOPED_TRACE(hit + 1);
    EXPECT_EQ(SpawnMega::isDead, hit >= 4);
    bad->onCollisionEnter(*g.playerCollider);
    g.w.frames(1);
    EXPECT_EQ(g.healthText->text, texts[hit]);
    bool over = hit >= 3;
    if (hit == 3) {
      EXPECT_TRUE(SpawnMega::isDead);
      EXPECT_TRUE(g.gameOver->activeInHierarchy());
      EXPECT_TRUE(g.player->isInvoking("reloadGame"));
    }
    EXPECT_EQ(SpawnMega::isDead, over);
  }
}

TEST(SideGame, AFallingObjectScoresOnTheFloorHurtsForTwoSecondsThenGoes) {
  SideGame g;
  Object* rock = g.drop(5.f, 3.f);
  Ref<Object> alive = rock;
  for (int i = 0; i < 100 && scoreManager::Score == 0; ++i) g.w.frames(1);
  ASSERT_EQ(scoreManager::Score, 1);
  badObject* bad = rock->getComponent<badObject>();
  // Within its two seconds it still hurts, and every floor contact scores
  // again and starts its own wait.
  g.w.frames(25);
  bad->onCollisionEnter(*g.playerCollider);
  bad->onCollisionEnter(*g.floorCollider);
  EXPECT_EQ(PlayerScript::Health, 75.f);
  EXPECT_EQ(scoreManager::Score, 2);
  EXPECT_EQ(bad->runningRoutines("wait"), 2);
  g.w.frames(70);  // 1.9 s after landing
  EXPECT_TRUE(alive);
  g.w.frames(6);
  EXPECT_FALSE(alive);
  // Resting on the floor it scored once: a stay is not a new contact.
  EXPECT_EQ(scoreManager::Score, 2);
}

TEST(SideGame, AProjectileVanishesOnWhateverItHits) {
  SideGame g;
  Ref<Object> onFloor = g.drop(5.f, 2.f, true);
  Ref<Object> onPlayer = g.drop(0.f, 2.f, true);
  for (int i = 0; i < 100 && (onFloor || onPlayer); ++i) g.w.frames(1);
  EXPECT_FALSE(onFloor);
  EXPECT_FALSE(onPlayer);
  EXPECT_EQ(PlayerScript::Health, 100.f);
  EXPECT_EQ(scoreManager::Score, 0);
}

TEST(SideGame, TheDelayedReloadsCostNothingOnceTheFirstHasRun) {
  SideGame g;
  PlayerScript::Health = 0.f;
  g.w.frames(30);  // thirty reloads scheduled
  ASSERT_TRUE(g.player->isInvoking("reloadGame"));
  g.player->reloadGame();
  EXPECT_FALSE(g.player->isInvoking("reloadGame"));
  EXPECT_FALSE(SpawnMega::isDead);
}

// The committed scene, from the scene list: at zero health the spawner stops,
// the game-over panel shows, and five seconds later the list's first scene
// loads, whatever it is; a new start of the side game begins afresh.
TEST(SideGame, GameOverReloadsTheFirstSceneOfTheListAfterFiveSeconds) {
  GameWorld w;
  ASSERT_TRUE(w.load("Prototype2D"));
  const std::string first = w.engine.scenes().names().at(0);
  ASSERT_NE(first, "Prototype2D");
  auto fallingCount = [&] {
    int n = 0;
    for (Object* o : w.scene->roots())
      if (o->getComponent<badObject>()) ++n;
    return n;
  };
  w.frames(150);
  EXPECT_GT(fallingCount(), 0);
  EXPECT_GT(scoreManager::Score, 0);

  PlayerScript::Health = 0.f;
  w.frames(1);
  Object* gameOver = w.scene->findPath("/Hud/GameOver");
  ASSERT_NE(gameOver, nullptr);
  EXPECT_TRUE(gameOver->activeInHierarchy());
  EXPECT_TRUE(SpawnMega::isDead);
  // Nothing new falls while the game is over.
  int before = fallingCount();
  for (int i = 0; i < 249; ++i) {
    w.frames(1);
    EXPECT_LE(fallingCount(), before) << "frame " << i;
    before = fallingCount();
  }
  EXPECT_EQ(w.scene->name(), "Prototype2D");
  w.frames(1);  // five seconds after the health ran out
  EXPECT_EQ(w.scene->name(), first);
  EXPECT_FALSE(SpawnMega::isDead);

  ASSERT_TRUE(w.load("Prototype2D"));
  w.frames(1);
  EXPECT_EQ(PlayerScript::Health, 100.f);
  EXPECT_EQ(scoreManager::Score, 0);
  EXPECT_FALSE(SpawnMega::isDead);
}

// The committed demo plays a round at 60 frames a second: it slides and
// jumps, is hit four times, the game ends, and five seconds later the scene
// list's first scene loads.
TEST(SideGame, TheDemoScriptPlaysARoundToGameOverAndTheReload) {
  GameWorld w;
  w.dt = 1.0 / 60.0;
  ASSERT_TRUE(w.load("Prototype2D"));
  InputScriptParse parse = loadInputScript(std::string(VL_TEST_ASSETS) + "/input/Prototype2D-demo.input");
  ASSERT_TRUE(parse.script) << parse.error;
  InputScriptPlayer demo(std::move(*parse.script), w.input());
  const std::string first = w.engine.scenes().names().at(0);
  int overAt = -1, reloadAt = -1, jumps = 0;
  float lowestX = 0, highestX = 0;
  for (int f = 0; f < 1500 && reloadAt < 0; ++f) {
    w.beginInput();
    demo.apply(w.time().frameCount());
    auto* player = w.scene->findWithTag("Player");
    bool couldJump = player && player->getComponent<PlayerScript>()->canJump();
    w.step();
    if (w.scene->name() != "Prototype2D") {
      reloadAt = f;
      break;
    }
    if (couldJump && !player->getComponent<PlayerScript>()->canJump()) ++jumps;
    lowestX = std::min(lowestX, player->position().x);
    highestX = std::max(highestX, player->position().x);
    if (overAt < 0 && PlayerScript::Health <= 0.f) overAt = f;
  }
  ASSERT_GE(overAt, 0) << "the health never ran out";
  EXPECT_GT(jumps, 1);
  EXPECT_LT(lowestX, -2.f);
  EXPECT_GT(highestX, 2.f);
  EXPECT_GT(scoreManager::Score, 0);
  ASSERT_GE(reloadAt, 0) << "no reload";
  EXPECT_NEAR(reloadAt - overAt, 300, 1);
  EXPECT_EQ(w.scene->name(), first);
  EXPECT_FALSE(SpawnMega::isDead);
}

}  // namespace
}  // namespace vl::test
