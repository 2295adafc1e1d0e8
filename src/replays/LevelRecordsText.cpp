/*
 * Builds a level's record line and keeps a label up to date with it. recordsLine reads the stored
 * records, drops the marks that are not wanted and joins the rest into one line. Refresh finds the
 * label and the mode and writes that line; onEnable calls it, and update calls it again when the
 * menu's mode has changed.
 */
#include "replays/LevelRecordsText.hpp"

#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/packages/Localization.hpp"
#include "platform/ui/UiText.hpp"
#include "replays/RunRecords.hpp"

namespace vl {

namespace {

// Only exactly 1 takes the singular key: 0 deaths use "records.deaths", like 2.
std::string counted(Localization& words, int n, const char* one, const char* many) {
  return words.text(n == 1 ? one : many, {{"{n}", std::to_string(n)}});
}

}  // namespace

void LevelRecordsText::addPart(std::string& line, const std::string& part) {
  line += (line.empty() ? "" : " \u00b7 ") + part;
}

std::string LevelRecordsText::recordsLine(Localization& words, const PrefStore& prefs, const std::string& level,
                                          const std::string& mode, bool modeMarkOnly) {
  const std::string played = playedMode(mode);
  LevelRecords r = readRecords(prefs, level, played);
  // Marks of other modes are dropped before the test for no records, so a "die" cell shows
  // "records.none" when only a best time is stored.
  if (modeMarkOnly) {
    if (played != "time") r.bestTime.reset();
    if (played != "die") r.fewestDeaths.reset();
    if (played != "collect") r.mostPickups.reset();
  }
  if (!r.bestTime && !r.fewestDeaths && !r.mostPickups) return words.text("records.none");
  std::string line;
  if (r.bestTime)
    addPart(line, words.text("records.best", {{"{time}", GameMode_statistics::stopwatchText(float(*r.bestTime))}}));
  if (r.fewestDeaths) addPart(line, counted(words, *r.fewestDeaths, "records.death", "records.deaths"));
  if (r.mostPickups) addPart(line, counted(words, *r.mostPickups, "records.pickup", "records.pickups"));
  if (r.developer && !modeMarkOnly) addPart(line, words.text("records.developer"));
  return line;
}

void LevelRecordsText::Refresh() {
  UiText* label = text ? text.get() : getComponent<UiText>();
  // Set even when there is no label; otherwise update() would see a changed mode and call Refresh
  // on every frame.
  shownMode_ = mode.empty() ? GameMode_modeStatic::gameMode : mode;
  if (!label) return;
  label->text = recordsLine(localization(scene()), engine().prefs(), level, shownMode_, modeMarkOnly);
}

void LevelRecordsText::onEnable() { Refresh(); }

void LevelRecordsText::update() {
  if (mode.empty() && GameMode_modeStatic::gameMode != shownMode_) Refresh();
}

void LevelRecordsText::reflect(TypeBuilder<LevelRecordsText>& t) {
  t.field("level", &LevelRecordsText::level)
      .required()
      .field("mode", &LevelRecordsText::mode)
      .field("text", &LevelRecordsText::text)
      .field("modeMarkOnly", &LevelRecordsText::modeMarkOnly)
      .op("Refresh", &LevelRecordsText::Refresh);
}

}  // namespace vl
