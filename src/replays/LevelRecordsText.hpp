#pragma once
// The player's records of one level in a text: "best 00:13:42 · 1 death ·
// 4 pickups", with " · developer" once the committed replay's time was
// beaten, or "no record yet". Placed in the level windows and level-info
// panels; the text is written each time the object is shown.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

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

  /// Writes the records into the text now (also when the mode changes while shown).
  void Refresh();

  /// The records' line for a level and mode, as the text shows it.
  static std::string recordsLine(const PrefStore& prefs, const std::string& level, const std::string& mode);

  void onEnable() override;

  static void reflect(TypeBuilder<LevelRecordsText>& t);
};

}  // namespace vl
