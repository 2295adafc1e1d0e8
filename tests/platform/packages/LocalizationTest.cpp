// The localisation package: the string tables and their faults, the language
// in force and where it is kept, texts that follow a change at once, missing
// ids, the language controls, and what --validate is told.

#include <gtest/gtest.h>

#include "Runner.hpp"
#include "TempAssets.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/LanguageButton.hpp"
#include "platform/packages/LanguageSet.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/packages/LocalizedText.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/ui/UiText.hpp"

namespace vl::test {
namespace {

// An asset folder with English, Deutsch and Français; each test breaks what it needs.
struct Tables {
  // Each test declares its Tables before its World, so this folder object is destroyed after the
  // engine that was given its root.
  TempAssets dir;
  // Both ids exist in all three tables, so a test that wants a gap or a fault overwrites or
  // removes a file itself.
  Tables() {
    dir.write("localization/languages.json", R"({"fallback": "en", "languages": [
      {"code": "en", "name": "English", "table": "localization/en.json"},
      {"code": "de", "name": "Deutsch", "table": "localization/de.json"},
      {"code": "fr", "name": "Français", "table": "localization/fr.json"}]})");
    dir.write("localization/en.json", R"({"menu.play": "Play", "menu.quit": "Quit"})");
    dir.write("localization/de.json", R"({"menu.play": "Spielen", "menu.quit": "Beenden"})");
    dir.write("localization/fr.json", R"({"menu.play": "Jouer", "menu.quit": "Quitter"})");
  }
};

// An engine over the given folder plus its current scene. The scene pointer is not updated by
// itself: after replaceWithEmpty a test must assign it again before calling label().
struct World {
  Engine engine;
  Scene* scene;
  explicit World(const TempAssets& dir, const std::string& stored = "") : engine(def(dir)) {
    // The choice goes into the preferences before the first scene is made, so that scene already
    // finds it, as if left by an earlier run.
    if (!stored.empty()) engine.prefs().setString(Localization::kPrefKey, stored);
    scene = &engine.scenes().replaceWithEmpty("Menu");
  }
  static EngineDef def(const TempAssets& dir) {
    // def() runs in the constructor's initialiser list, so the component types are registered
    // before the Engine is constructed.
    registerAllComponents();
    EngineDef d;
    d.assetRoot = dir.root();
    d.memoryPrefs = true;
    d.echoLog = false;
    d.registerAssets = registerAllAssets;
    return d;
  }
  /// A shown label with a text id.
  UiText* label(const std::string& id, bool shown = true) {
    // The id and the active state are set between beginBuild and endBuild because callers read the
    // text straight after this returns, without running a frame.
    scene->beginBuild();
    Object* o = scene->createObject("Label");
    UiText* text = o->addComponent<UiText>();
    o->addComponent<LocalizedText>()->textId = id;
    o->setActive(shown);
    scene->endBuild({o});
    return text;
  }
  // The package's error lines (the folder has no scene list, which is said too).
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const LogLine& l : engine.log().lines())
      if (l.level == LogLevel::Error && !l.text.ends_with("the scene list does not exist")) out.push_back(l.text);
    return out;
  }
};

TEST(LocalizationTest, TheStoredLanguageIsUsedAndAnythingElseIsEnglish) {
  Tables t;
  struct Case {
    std::string stored;
    std::string shown;
  };
  // Only an exact code selects a language. "DE" differs in case and "Deutsch" is a display name,
  // so both end in English like the unknown "xx", and none of them counts as an error.
  for (const Case& c : {Case{"", "Play"}, Case{"de", "Spielen"}, Case{"fr", "Jouer"}, Case{"xx", "Play"},
                        Case{"DE", "Play"}, Case{"Deutsch", "Play"}}) {
    SCOPED_TRACE("stored \"" + c.stored + "\"");
    World w(t.dir, c.stored);
    EXPECT_EQ(w.label("menu.play")->text, c.shown);
    EXPECT_TRUE(w.errors().empty());
    EXPECT_EQ(w.engine.prefs().getString(Localization::kPrefKey), c.stored) << "reading stores nothing";
  }
}

TEST(LocalizationTest, AMissingOrBrokenTableOrListLeavesEnglishWithOneErrorLine) {
  struct Case {
    const char* what;
    std::function<void(const TempAssets&)> breakIt;
    std::string errorStart;
  };
  const Case cases[] = {
      {"missing", [](const TempAssets& d) { std::filesystem::remove(d.root() / "localization/de.json"); },
       "localization: assets/localization/languages.json: the table of Deutsch (localization/de.json): the file "
       "does not exist"},
      {"not JSON", [](const TempAssets& d) { d.write("localization/de.json", R"({"menu.play": "Spielen",})"); },
       "localization: assets/localization/de.json:1:"},
      {"not strings", [](const TempAssets& d) { d.write("localization/de.json", R"({"menu.play": 3})"); },
       "localization: assets/localization/de.json: [\"menu.play\"]: expected a string, got 3"},
      // Without the list, English alone from its table.
      {"list missing", [](const TempAssets& d) { std::filesystem::remove(d.root() / "localization/languages.json"); },
       "localization: asset file \"localization/languages.json\" does not exist (the languages and their tables "
       "are listed in localization/languages.json); English alone is used"},
      {"list not JSON", [](const TempAssets& d) { d.write("localization/languages.json", R"({"fallback": "en",)"); },
       "localization: assets/localization/languages.json:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t;
    // The files are broken before the World exists, so the engine never sees the intact set. The
    // stored "de" then asks for the language that has become unusable.
    c.breakIt(t.dir);
    World w(t.dir, "de");
    EXPECT_EQ(w.label("menu.play")->text, "Play");
    w.engine.scenes().replaceWithEmpty("Next");
    w.scene = w.engine.scene();
    EXPECT_EQ(w.label("menu.quit")->text, "Quit") << "the next scene too";
    const std::vector<std::string> errors = w.errors();
    // Two scenes and two labels have needed the language by now, so a size of 1 also shows that
    // the fault is not reported again for the second scene.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(0, c.errorStart.size()), c.errorStart) << errors[0];
    EXPECT_FALSE(localization(*w.scene).setLanguage("de")) << "there is no Deutsch to choose";
    EXPECT_EQ(localization(*w.scene).languageCode(), "en");
  }
}

TEST(LocalizationTest, ChoosingALanguageStoresItAndRewritesTheShownTextsAtOnce) {
  Tables t;
  World w(t.dir);
  UiText* shown = w.label("menu.play");
  // Built inactive, so it has not been shown when the language changes below.
  UiText* hidden = w.label("menu.quit", false);
  ASSERT_TRUE(localization(*w.scene).setLanguage("de"));
  EXPECT_EQ(shown->text, "Spielen");
  EXPECT_EQ(w.engine.prefs().getString(Localization::kPrefKey), "de");
  EXPECT_NE(hidden->text, "Beenden");
  hidden->object().setActive(true);
  EXPECT_EQ(hidden->text, "Beenden") << "a text shown later takes the language when shown";
  // Hiding it, changing to French and showing it again proves that the text is looked up on every
  // activation and not just the first: "Beenden" must become "Quitter".
  hidden->object().setActive(false);
  localization(*w.scene).setLanguage("fr");
  hidden->object().setActive(true);
  EXPECT_EQ(hidden->text, "Quitter");

  // The next scene reads the choice from the store again.
  w.engine.scenes().replaceWithEmpty("Next");
  w.scene = w.engine.scene();
  EXPECT_EQ(w.label("menu.play")->text, "Jouer");
}

TEST(LocalizationTest, AMissingIdShowsItselfAndIsLoggedOncePerLanguage) {
  Tables t;
  // The German table loses menu.quit while the English one keeps it. The label must still show the
  // id, so a gap in one table is not filled from the fallback language.
  t.dir.write("localization/de.json", R"({"menu.play": "Spielen"})");
  World w(t.dir, "de");
  EXPECT_EQ(w.label("menu.quit")->text, "menu.quit");
  EXPECT_EQ(w.label("menu.quit")->text, "menu.quit");
  w.engine.scenes().replaceWithEmpty("Next");
  w.scene = w.engine.scene();
  EXPECT_EQ(w.label("menu.quit")->text, "menu.quit");
  // Three labels in two scenes asked for the same id, yet one line is expected, so the record of
  // reported ids has to outlast a scene change.
  EXPECT_EQ(w.errors(),
            std::vector<std::string>{
                "localization: assets/localization/de.json has no string for \"menu.quit\"; the id is shown"});
}

TEST(LocalizationTest, ALanguageControlNamesItsLanguageMarksItAndChoosesIt) {
  Tables t;
  World w(t.dir);
  Scene& s = *w.scene;
  s.beginBuild();
  Object* page = s.createObject("Page");
  auto* button = page->addComponent<LanguageButton>();
  // The code, label and mark are assigned before endBuild, because the name and the mark's state
  // are checked without a frame in between.
  button->language = "de";
  Object* name = s.createObject("Name", page);
  button->label = name->addComponent<UiText>();
  Object* mark = s.createObject("Mark", page);
  button->selectedMark = mark;
  s.endBuild({page});
  UiText* play = w.label("menu.play");

  EXPECT_EQ(button->label->text, "Deutsch");
  EXPECT_FALSE(mark->activeSelf());
  button->Select();
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(play->text, "Spielen");
  // This change does not come through the button, so the mark can only clear if the control
  // follows the language in force and not just its own Select.
  localization(s).setLanguage("en");
  EXPECT_FALSE(mark->activeSelf());

  // An unknown code leaves the current language alone and adds one error line. Reaching a count of
  // 1 also proves that the earlier valid choices logged none.
  button->language = "xx";
  button->Select();
  EXPECT_EQ(localization(s).languageCode(), "en");
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find("there is no language \"xx\""), std::string::npos) << w.errors()[0];
}

TEST(LocalizationTest, ValidationNamesIdsOneTableLacksAndBadIdsInScenes) {
  Tables t;
  // German gains menu.extra and loses menu.quit, which gives gaps in both directions: English and
  // French lack the first, German lacks the second.
  t.dir.write("localization/de.json", R"({"menu.play": "Spielen", "menu.extra": "Mehr"})");
  World w(t.dir);
  // Each table is held against the ids of all the others, in the order of the language list. Where
  // several tables have the id, the first is named: both English and French have menu.quit, and
  // the message says English.
  EXPECT_EQ(checkLanguages(w.engine.assets(), Localization::kLanguagesFile),
            (std::vector<std::string>{
                "assets/localization/en.json: \"menu.extra\" is missing (Deutsch has it)",
                "assets/localization/de.json: \"menu.quit\" is missing (English has it)",
                "assets/localization/fr.json: \"menu.extra\" is missing (Deutsch has it)",
            }));
  // The same gap seen from a scene: one problem for the field, naming both tables that lack the
  // id, instead of one problem per table.
  UiText* text = w.label("menu.extra");
  EXPECT_EQ(describeProblems(*text->object().getComponent<LocalizedText>(),
                             checkFields(*text->object().getComponent<LocalizedText>())),
            "/Label LocalizedText.textId: \"menu.extra\" is missing in assets/localization/en.json, "
            "assets/localization/fr.json (add it there)");
  EXPECT_TRUE(checkFields(*w.label("menu.play")->object().getComponent<LocalizedText>()).empty());
  EXPECT_FALSE(checkFields(*w.label("")->object().getComponent<LocalizedText>()).empty());

  std::filesystem::remove(t.dir.root() / "localization/languages.json");
  // The list was already loaded through these assets, so the cache is dropped to make the next
  // check notice that the file is gone. The result is a single problem, not one per language.
  w.engine.assets().clearCache();
  ASSERT_EQ(checkLanguages(w.engine.assets(), Localization::kLanguagesFile).size(), 1u);
}

}  // namespace
}  // namespace vl::test
