/*
 * Maps a mode string to one of three marks, taking it from GameMode_modeStatic on enabling and
 * from the caller otherwise.
 */
#include "menus/ModeMarks.hpp"

#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/Shown.hpp"

namespace vl {

void ModeMarks::onEnable() { ShowMode(GameMode_modeStatic::gameMode); }

void ModeMarks::ShowMode(const std::string& mode) {
  const bool die = mode == "die", collect = mode == "collect";
  setShown(dieMark, die);
  setShown(collectMark, collect);
  // Takes whatever the two tests leave over, so "" shows timeMark.
  setShown(timeMark, !die && !collect);
}

void ModeMarks::reflect(TypeBuilder<ModeMarks>& t) {
  t.field("dieMark", &ModeMarks::dieMark)
      .field("timeMark", &ModeMarks::timeMark)
      .field("collectMark", &ModeMarks::collectMark)
      .op("ShowMode", &ModeMarks::ShowMode);
}

}  // namespace vl
