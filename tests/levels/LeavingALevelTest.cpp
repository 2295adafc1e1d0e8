// Leaving a level: the pause menu of every level that places it (Quit to
// menu, from the paused level: the closing animation runs in real time) and
// the level-complete screen (Restart and Menu) go through the scene
// transition with an interface click, and the next scene starts with time and
// sound running. The pause menu's Restart is instant, as R is: the level is
// loaded anew between two frames.

#include <gtest/gtest.h>

#include "GameWorld.hpp"
#include "RespawnRig.hpp"
#include "levelflow/EndLevelTrigger.hpp"
#include "levelflow/PauseController.hpp"
#include "levelflow/SceneTransition.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics3d/CharacterController.hpp"
#include "platform/ui/Button.hpp"

namespace vl::test {
namespace {

struct OpeningReset {
  ~OpeningReset() { SceneTransition::shouldPlayOpeningAnimation = false; }
};

TEST(LeavingALevel, RestartAndMenuGoThroughTheTransitionFromThePauseMenuAndTheLevelCompleteScreen) {
  struct Case {
    const char* level;
    bool finished;  // from the level-complete screen, else from the pause menu
    std::string button;
    const char* next;
  };
  const std::string pause = "/PauseMenu/PauseCanvas/", complete = "/LevelFlow/LevelComplete_Canvas/";
  const Case cases[] = {{"lvl001test1", false, pause + "RestartButton", "lvl001test1"},
                        {"lvl001test1", false, pause + "QuitToMenuButton", "MainMenu"},
                        {"HazardsDemo", false, pause + "RestartButton", "HazardsDemo"},
                        {"HazardsDemo", false, pause + "QuitToMenuButton", "MainMenu"},
                        {"lvl001test1", true, complete + "RestartButton", "lvl001test1"},
                        {"lvl001test1", true, complete + "MenuButton", "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.button);
    OpeningReset reset;
    GameWorld w;
    ASSERT_TRUE(w.load(c.level));
    w.frames(2);
    Object* player = w.scene->findWithTag("Player");
    const Vec3 start = player->position();
    player->setPosition(start + Vec3(0, 0.5f, 3));

    if (c.finished)
      w.scene->findComponent<EndLevelTrigger>()->onTriggerEnter(*player->getComponent<CharacterController>());
    else
      w.scene->findComponent<PauseController>()->PauseLevel();
    w.frames(1);
    Object* button = w.scene->findPath(c.button);
    ASSERT_TRUE(button && button->activeInHierarchy());
    button->getComponent<Button>()->Click();
    const char* sounds = c.finished ? "/LevelFlow/UiSounds" : "/PauseMenu/UiSounds";
    EXPECT_TRUE(w.scene->findPath(sounds)->getComponent<AudioSource>()->isPlaying()) << "the click";
    if (!c.finished && c.button == pause + "RestartButton") {
      w.frames(2);  // the paused frame ends with the new level in place; then its first frame
      EXPECT_EQ(w.scene->name(), c.level);
      EXPECT_EQ(w.scene->framesRun(), 1u) << "the next frame is the level's first";
      EXPECT_EQ(w.time().timeScale(), 1.f);
      EXPECT_FALSE(AudioListener::paused);
      EXPECT_LT(glm::distance(w.scene->findWithTag("Player")->position(), start), 0.1f) << "back at the start";
      continue;
    }
    button->getComponent<Button>()->Click();  // a double click starts nothing more

    SceneTransition* transition = SceneTransition::instance.get();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(stateOf<std::string>(*transition, "loadingSceneName"), c.next);
    int frames = 0;
    for (std::uint64_t last = 0; frames < 60 && w.scene->framesRun() > last; ++frames) {
      last = w.scene->framesRun();
      w.frames(1);
    }
    EXPECT_EQ(frames, 26) << "0.5 s of closing clip, in real time also while the level stands paused";
    EXPECT_EQ(w.scene->name(), c.next);
    EXPECT_FALSE(AudioListener::paused);
    w.frames(1);
    EXPECT_EQ(w.time().timeScale(), 1.f) << "the next scene starts time again";
    if (SceneTransition* next = SceneTransition::instance.get()) {
      EXPECT_EQ(next->getComponent<Animator>()->currentStateName(), "Opening");
    }
    if (std::string(c.next) == c.level) {
      EXPECT_LT(glm::distance(w.scene->findWithTag("Player")->position(), start), 0.1f) << "back at the start";
    }
    EXPECT_EQ(w.log().count("SceneTransition: the switch to \"" + std::string(c.next) +
                            "\" is under way; the switch to \"" + c.next + "\" is ignored"),
              1);
    for (const LogLine& l : w.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  }
}

}  // namespace
}  // namespace vl::test
