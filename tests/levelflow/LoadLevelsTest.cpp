// The level window: finished marks, the unlock table and its count rule, the
// always-open challenge levels, open-all and delete-all.

#include <gtest/gtest.h>

#include <map>

#include "GameWorld.hpp"
#include "levelflow/LoadLevels.hpp"
#include "levelflow/PrefKeys.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace vl::test {
namespace {

// Seeds the preference store, builds a window around one LoadLevels component and reads the result
// back as two short strings. The tests read them straight after construction, with no frame in
// between, so the component has to apply the stored progress by the end of endBuild.
struct LevelWindow {
  GameWorld w;
  LoadLevels* levels = nullptr;
  std::map<std::string, Object*> objects;

  /// `stored`: progress keys and their values before the window is created.
  explicit LevelWindow(const std::map<std::string, int>& stored) {
    // Stored before the component exists, so whatever it reads while starting already sees these
    // values.
    for (const auto& [key, value] : stored) w.engine.prefs().setInt(key, value);
    Scene& s = *w.scene;
    s.beginBuild();
    Object* window = s.createObject("LevelWindow");
    levels = window->addComponent<LoadLevels>();
    // Walks the reflected fields, so a new writable field gets its own object without a change
    // here; such a field must accept a Ref<Object>.
    for (const FieldInfo& f : levels->type().fields) {
      if (f.readOnly) continue;
      Object* o = s.createObject(f.name, window);
      o->setActive(f.name.ends_with("_CLOSED"));  // as saved: locked, no mark
      f.set(*levels, Value(Ref<Object>(o)));
      // The field name is the key under which locks() and passed() look objects up; at() throws if
      // a season level has no matching field.
      objects[f.name] = o;
    }
    s.endBuild({window});
  }

  // "O" open or "x" locked per level, season order, then "|" and the challenge levels.
  std::string locks() {
    std::string out;
    for (const SeasonLevel& l : prefkey::season1Levels) {
      // Counts on nine normal levels standing before the challenge levels. Once the bar is added
      // the length is 10, so the second challenge level adds no other bar: "Oxxxxxxxx|OO".
      if (l.challenge && out.size() == 9) out += '|';
      out += objects.at(std::string(l.name) + "_CLOSED")->activeSelf() ? 'x' : 'O';
    }
    return out;
  }
  // "P" finished or "-" per level; each shows exactly one of its two marks.
  std::string passed() {
    std::string out;
    for (const SeasonLevel& l : prefkey::season1Levels) {
      const bool p = objects.at(std::string(l.name) + "_Passed")->activeSelf();
      // Both marks start inactive, so this fails unless the component has switched on one of them.
      EXPECT_NE(p, objects.at(std::string(l.name) + "_NotPassed")->activeSelf()) << l.name;
      out += p ? 'P' : '-';
    }
    return out;
  }
};

// Marks the first n levels of the season table with the value 1. The index is unchecked, so n must
// lie between 0 and the table's length.
std::map<std::string, int> firstFinished(int n) {
  std::map<std::string, int> keys;
  for (int i = 0; i < n; ++i) keys[std::string(prefkey::season1Levels[std::size_t(i)].progressKey)] = 1;
  return keys;
}

TEST(LoadLevelsTest, TheUnlockTable) {
  // Indexed by the number of finished levels. One finished level opens three and six open eight;
  // the seventh opens nothing new, and the eighth opens the ninth level.
  const char* open[] = {"Oxxxxxxxx", "OOOxxxxxx", "OOOOxxxxx", "OOOOOxxxx", "OOOOOOxxx",
                        "OOOOOOOxx", "OOOOOOOOx", "OOOOOOOOx", "OOOOOOOOO", "OOOOOOOOO"};
  for (int n = 0; n <= 9; ++n) {
    LevelWindow lw(firstFinished(n));
    EXPECT_EQ(lw.locks(), std::string(open[n]) + "|OO") << n << " finished";
    EXPECT_EQ(lw.passed(), std::string(std::size_t(n), 'P') + std::string(std::size_t(11 - n), '-'));
  }
  // A count outside the table yields 0 open levels.
  EXPECT_EQ(LoadLevels::openNormalLevels(10), 0);
  EXPECT_EQ(LoadLevels::openNormalLevels(-1), 0);
}

TEST(LoadLevelsTest, TheCountDecidesAndOnlyExactlyOneIsFinished) {
  struct Case {
    std::map<std::string, int> keys;
    const char *locks, *passed;
  };
  // LavaTown alone opens as much as the first level alone would, since only the count matters. The
  // values 2 and -1 count as unfinished. GetOut is a challenge level: it gets its mark but adds
  // nothing to the count, and likewise TrashRock with FinalFantasy counts as one.
  const Case cases[] = {
      {{{"season1_LavaTown", 1}}, "OOOxxxxxx|OO", "-P---------"},
      {{{"season1_TrainingBegin", 2}, {"season1_Ruins", -1}}, "Oxxxxxxxx|OO", "-----------"},
      {{{"season1_GetOut", 1}}, "Oxxxxxxxx|OO", "---------P-"},
      {{{"season1_TrashRock", 1}, {"season1_FinalFantasy", 1}}, "OOOxxxxxx|OO", "--------P-P"},
  };
  for (const Case& c : cases) {
    LevelWindow lw(c.keys);
    EXPECT_EQ(lw.locks(), c.locks);
    EXPECT_EQ(lw.passed(), c.passed);
  }
}

TEST(LoadLevelsTest, OpenAllShowsOnlyAndDeleteAllClearsAtOnce) {
  LevelWindow lw(firstFinished(2));
  // A key that has nothing to do with levels, so the empty store at the end proves that the whole
  // store is cleared.
  lw.w.engine.prefs().setFloat("SliderSensX", 0.5f);
  lw.levels->call("OpenAllLevels", Value());
  EXPECT_EQ(lw.locks(), "OOOOOOOOO|OO");
  EXPECT_EQ(lw.w.engine.prefs().getInt("season1_Ruins"), 0);  // nothing stored
  EXPECT_EQ(lw.passed(), "PP---------");

  lw.levels->call("DeleteAllPreferences", Value());
  // No frame runs after the call, so the window must refresh within the operation itself.
  EXPECT_EQ(lw.locks(), "Oxxxxxxxx|OO");
  EXPECT_EQ(lw.passed(), "-----------");
  EXPECT_TRUE(lw.w.engine.prefs().entries().empty());
}

}  // namespace
}  // namespace vl::test
