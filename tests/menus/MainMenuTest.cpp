// The main menu: what its start shows and hides, the level-window request
// left by a level, the credits one group a second, quitting and the pages.

#include <gtest/gtest.h>

#include "PanelRig.hpp"
#include "levelflow/PrefKeys.hpp"
#include "menus/MainMenu.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

using Rig = PanelRig<MainMenu>;

// The request is stored in the rig's setup callback, so that the menu finds it when it starts. An
// empty request writes nothing and leaves the key absent.
Rig withRequest(const std::string& request) {
  return Rig([&](Rig& r) {
    if (!request.empty()) r.w.engine.prefs().setString(prefkey::RequestLevelWindow, request);
  });
}

TEST(MainMenuTest, StartShowsTheMainButtonsOrTheRequestedLevelWindow) {
  struct Case {
    std::string request;
    std::string shown;
    std::string keyAfter;
  };
  // A request is used up only when it names one of the two groups, and case counts:
  // season1_HermesTrials opens its window and empties the key, while a level's name or a capital S
  // leaves the key alone and shows the main buttons.
  const Case cases[] = {
      {"", "canvas_mainButtons Logo3D", ""},
      {"season1_HermesTrials", "Season1_ChallengeLevels", ""},
      {"season1_WorldApocalypse", "Season1_NormalLevels", ""},
      {"season1_LavaTown", "canvas_mainButtons Logo3D", "season1_LavaTown"},
      {"Season1_HermesTrials", "canvas_mainButtons Logo3D", "Season1_HermesTrials"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("request \"" + c.request + "\"");
    Rig r = withRequest(c.request);
    r.w.frames(1);
    EXPECT_EQ(r.shown(), c.shown);
    EXPECT_EQ(r.w.engine.prefs().getString(prefkey::RequestLevelWindow), c.keyAfter);
    // The menu's field keeps the request as it was read, even after the stored key has been
    // emptied.
    EXPECT_EQ(r.menu->type().field("RequestLevelWindow")->get(*r.menu).as<std::string>(), c.request);
  }
}

TEST(MainMenuTest, TheMenuUndoesSlowMotionAndPauseLeftByALevel) {
  // 0 is a full pause and 0.05 slow motion, with fixed steps of 0 and 0.001 s. Both the scale and
  // the step have to be put back.
  for (float scale : {0.f, 0.05f}) {
    Rig r([&](Rig& rig) {
      rig.w.time().setTimeScale(scale);
      rig.w.time().setFixedDeltaTime(scale * 0.02f);
    });
    r.w.frames(1);
    EXPECT_EQ(r.w.time().timeScale(), 1.f);
    EXPECT_FLOAT_EQ(r.w.time().fixedDeltaTime(), 0.02f);
  }
}

TEST(MainMenuTest, PanelsOpenAndCloseByTheControlsTarget) {
  Rig r;
  r.w.frames(1);
  r.menu->_OpenObject(r["SeasonsMenuCanvas"]);
  r.menu->_OpenObject(r["SeasonsMenuCanvas"]);  // already shown: nothing changes
  r.menu->_CloseObject(r["canvas_mainButtons"]);
  r.menu->_OpenObject(nullptr);
  EXPECT_EQ(r.shown(), "Logo3D SeasonsMenuCanvas");
  r.menu->OpenSeason1_NormalLevels();
  // Opening a level window hides the logo and the main buttons but not the seasons canvas, which
  // closes only by its own control.
  EXPECT_EQ(r.shown(), "SeasonsMenuCanvas Season1_NormalLevels");
  r.menu->OpenMainButtons();
  r.menu->OpenSeason1_ChallengeLevels();
  // OpenMainButtons brought the buttons and the logo back, and this window hides them again. The
  // normal window stays on, since neither call touches it.
  EXPECT_EQ(r.shown(), "SeasonsMenuCanvas Season1_NormalLevels Season1_ChallengeLevels");
}

// One character for each group, its number when its own flag is on and a dash when off: groups 1
// and 2 read "12--".
std::string groups(const Rig& r) {
  std::string out;
  for (int g = 1; g <= 4; ++g) out += r["authorsGroup" + std::to_string(g)]->activeSelf() ? char('0' + g) : '-';
  return out;
}

TEST(MainMenuTest, TheCreditsShowAGroupASecondUntilStopped) {
  Rig r;
  r.w.frames(1);  // the scene has started: every group hidden
  r.menu->StartOpenScrollAuthors();
  EXPECT_EQ(groups(r), "1---");
  // A frame is 0.02 s, so 49 frames stop one short of the second at which group 2 appears.
  r.w.frames(49);
  EXPECT_EQ(groups(r), "1---") << "0.98 s";
  r.w.frames(1);
  EXPECT_EQ(groups(r), "12--") << "1 s";
  r.w.frames(25);
  r.menu->StopOpenScrollAuthors();
  // 3 s more would be enough for groups 3 and 4, due at 2 s and 3 s, if the routine were still
  // running.
  r.w.frames(150);
  EXPECT_EQ(groups(r), "12--") << "stopped at 1.5 s: groups 3 and 4 stay hidden";

  // Opened again with nothing hidden: what was shown is shown at once, and
  // the routine starts again from group 1, the fourth group 3 s later.
  r.menu->StartOpenScrollAuthors();
  EXPECT_EQ(groups(r), "12--");
  // 2.98 s into the new run: group 3 came at 2 s, and group 4 is one frame away.
  r.w.frames(149);
  EXPECT_EQ(groups(r), "123-");
  r.w.frames(1);
  EXPECT_EQ(groups(r), "1234");
}

TEST(MainMenuTest, TwoCreditRoutinesRunSideBySideAndOneStopEndsBoth) {
  Rig r;
  r.w.frames(1);
  r.menu->StartOpenScrollAuthors();
  // The second routine starts 0.5 s behind the first. After 25 more frames the first is at 1 s and
  // shows group 2, while the second is still waiting.
  r.w.frames(25);
  r.menu->StartOpenScrollAuthors();
  EXPECT_EQ(r.menu->runningRoutines("OpenScrollAuthors"), 2);
  r.w.frames(25);
  EXPECT_EQ(groups(r), "12--");
  r.menu->StopOpenScrollAuthors();
  EXPECT_EQ(r.menu->runningRoutines("OpenScrollAuthors"), 0);
  r.w.frames(200);
  EXPECT_EQ(groups(r), "12--");
}

TEST(MainMenuTest, QuittingAsksTheApplicationAndPagesGoThroughTheOpenersChecks) {
  Rig r;
  r.w.frames(1);
  EXPECT_FALSE(r.w.engine.app().quitRequested());
  r.menu->CloseGameNow();
  EXPECT_TRUE(r.w.engine.app().quitRequested());

  // A scene that sets a page to something other than a web address opens nothing.
  r.menu->vkPageUrl = "file:///etc/passwd";
  r.menu->instagramPageUrl = "";
  r.menu->youtubePageUrl = "javascript:alert(1)";
  r.menu->OpenUrl_vk();
  r.menu->OpenUrl_insta();
  r.menu->OpenUrl_youtube();
  EXPECT_EQ(r.w.engine.app().runningOpeners(), 0u);
  int refused = 0;
  for (const LogLine& l : r.w.log().lines())
    refused += l.level == LogLevel::Error && l.text.starts_with("openUrl: refused");
  // Each of the three addresses has to log its own refusal, the empty one included.
  EXPECT_EQ(refused, 3);
}

}  // namespace
}  // namespace vl::test
