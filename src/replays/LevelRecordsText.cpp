#include "replays/LevelRecordsText.hpp"

#include "levelflow/GameMode_modeStatic.hpp"
#include "levelflow/GameMode_statistics.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/UiText.hpp"
#include "replays/RunRecords.hpp"

namespace vl {

namespace {

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LevelRecordsText::recordsLine(const PrefStore& prefs, const std::string& level, const std::string& mode) {
  const LevelRecords r = readRecords(prefs, level, playedMode(mode));
  if (!r.bestTime && !r.fewestDeaths && !r.mostPickups) return "no record yet";
  std::string line;
  auto add = [&](const std::string& part) { line += (line.empty() ? "" : " \u00b7 ") + part; };
  if (r.bestTime) add("best " + GameMode_statistics::stopwatchText(float(*r.bestTime)));
  if (r.fewestDeaths) add(counted(*r.fewestDeaths, "death", "deaths"));
  if (r.mostPickups) add(counted(*r.mostPickups, "pickup", "pickups"));
  if (r.developer) add("developer");
  return line;
}

void LevelRecordsText::Refresh() {
  UiText* label = text ? text.get() : getComponent<UiText>();
  if (!label) return;
  label->text = recordsLine(engine().prefs(), level, mode.empty() ? GameMode_modeStatic::gameMode : mode);
}

void LevelRecordsText::onEnable() { Refresh(); }

void LevelRecordsText::reflect(TypeBuilder<LevelRecordsText>& t) {
  t.field("level", &LevelRecordsText::level)
      .required()
      .field("mode", &LevelRecordsText::mode)
      .field("text", &LevelRecordsText::text)
      .op("Refresh", &LevelRecordsText::Refresh);
}

}  // namespace vl
