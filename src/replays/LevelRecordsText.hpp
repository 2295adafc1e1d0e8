#pragma once
// The player's records of one level in a text: "best 00:13:42 · 1 death ·
// 4 pickups", with " · developer" once the committed replay's time was
// beaten, or "no record yet", in the player's language; or, in a level
// window's small cell, only the mark its mode is played for. Placed in the
// level windows and level-info panels; the text is written each time the
// object is shown and when the mode chosen in the menu changes while it is
// shown.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class Localization;
class PrefStore;
class UiText;

class LevelRecordsText : public Component {
 public:
  /// The level's scene name ("lvl001test1"); scene, required.
  std::string level;
  /// "die", "time" or "collect"; "" = the mode chosen in the menu.
  std::string mode;
  /// Where the records are written; none: the UiText on this object.
  Ref<UiText> text;
  /// Only the mark of the mode: fewest deaths ("die"), best time ("time"),
  /// most pickups ("collect"); default false (every mark).
  bool modeMarkOnly = false;

  /// Writes the records into the text now.
  void Refresh();

  /// The records' line for a level and mode, as the text shows it.
  static std::string recordsLine(Localization& words, const PrefStore& prefs, const std::string& level,
                                 const std::string& mode, bool modeMarkOnly = false);
  /// Adds a part to a line of parts joined by " · ".
  static void addPart(std::string& line, const std::string& part);

  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<LevelRecordsText>& t);

 private:
  /// The mode the text was written for.
  std::string shownMode_;
};

}  // namespace vl
