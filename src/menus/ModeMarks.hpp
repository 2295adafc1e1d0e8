#pragma once
// The marks of the level windows' mode controls: the mark of the mode the
// next level plays is shown, the other two hidden. When shown it marks the
// mode chosen so far this run ("" and any unknown mode play as "time"); the
// mode controls call ShowMode with their mode after GameMode_modeStatic.SetGameMode.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class ModeMarks : public Component {
 public:
  /// The marks of the "die", "time" and "collect" controls; scene.
  Ref<Object> dieMark;
  Ref<Object> timeMark;
  Ref<Object> collectMark;

  /// Shows the mark of that mode and hides the others.
  void ShowMode(const std::string& mode);

  void onEnable() override;

  static void reflect(TypeBuilder<ModeMarks>& t);
};

}  // namespace vl
