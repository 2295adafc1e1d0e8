#include "levelflow/LevelData_gameMode.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/JsonNesting.hpp"

namespace vl {

namespace {

using Json = nlohmann::json;

enum class Kind { Int, Float, Text };

struct Key {
  const char* name;
  Kind kind;
  void* (*member)(LevelData_gameMode&);
};

template <auto M>
void* memberOf(LevelData_gameMode& d) {
  return &(d.*M);
}

using D = LevelData_gameMode;
const Key kKeys[] = {
    {"die_hard", Kind::Int, memberOf<&D::die_hard>},
    {"die_normal", Kind::Int, memberOf<&D::die_normal>},
    {"die_easy", Kind::Int, memberOf<&D::die_easy>},
    {"timeSeconds_hard", Kind::Float, memberOf<&D::timeSeconds_hard>},
    {"timeSeconds_normal", Kind::Float, memberOf<&D::timeSeconds_normal>},
    {"timeSeconds_easy", Kind::Float, memberOf<&D::timeSeconds_easy>},
    {"timeText_hard", Kind::Text, memberOf<&D::timeText_hard>},
    {"timeText_normal", Kind::Text, memberOf<&D::timeText_normal>},
    {"timeText_easy", Kind::Text, memberOf<&D::timeText_easy>},
    {"collect_hard", Kind::Int, memberOf<&D::collect_hard>},
    {"collect_normal", Kind::Int, memberOf<&D::collect_normal>},
    {"collect_easy", Kind::Int, memberOf<&D::collect_easy>},
};

const char* expected(Kind k) {
  switch (k) {
    case Kind::Int: return "a whole number of 0 or more";
    case Kind::Float: return "a number of seconds, 0 or more";
    case Kind::Text: return "a string";
  }
  return "";
}

bool read(const Json& j, Kind kind, void* out) {
  switch (kind) {
    case Kind::Int:
      if (!j.is_number_integer() || j.get<std::int64_t>() < 0 || j.get<std::int64_t>() > 1'000'000) return false;
      *static_cast<int*>(out) = j.get<int>();
      return true;
    case Kind::Float: {
      if (!j.is_number()) return false;
      const double v = j.get<double>();
      if (!(v >= 0 && v <= 1e6)) return false;
      *static_cast<float*>(out) = float(v);
      return true;
    }
    case Kind::Text:
      if (!j.is_string()) return false;
      *static_cast<std::string*>(out) = j.get<std::string>();
      return true;
  }
  return false;
}

std::string keyList() {
  std::string s;
  for (const Key& k : kKeys) s += (s.empty() ? "" : ", ") + std::string(k.name);
  return s;
}

}  // namespace

std::shared_ptr<LevelData_gameMode> LevelData_gameMode::parse(std::string_view text, const std::string& source,
                                                              std::string& error) {
  std::vector<std::string> faults;
  Json doc;
  if (!jsonNestingWithin(text, 16)) {
    error = source + ": nested too deeply for a level data file";
    return nullptr;
  }
  // Duplicate keys are faults too: the second one would silently win.
  std::vector<std::string> seen;
  auto spotDuplicates = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth == 1 && event == Json::parse_event_t::key) {
      const std::string key = parsed.get<std::string>();
      for (const std::string& s : seen)
        if (s == key) faults.push_back(source + ": \"" + key + "\" is given twice");
      seen.push_back(key);
    }
    return true;
  };
  try {
    doc = Json::parse(std::string(text), spotDuplicates);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    if (auto tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
      what = what.substr(tag + 2);
    error = source + ": not valid JSON: " + what;
    return nullptr;
  }
  if (!doc.is_object()) {
    error = source + ": expected an object with the keys " + keyList();
    return nullptr;
  }
  auto data = std::make_shared<LevelData_gameMode>();
  for (const Key& k : kKeys) {
    auto it = doc.find(k.name);
    if (it == doc.end())
      faults.push_back(source + ": \"" + k.name + "\" is missing (" + expected(k.kind) + ")");
    else if (!read(*it, k.kind, k.member(*data)))
      faults.push_back(source + ": \"" + k.name + "\": expected " + expected(k.kind) + ", got " + it->dump());
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (const Key& k : kKeys) known = known || it.key() == k.name;
    if (!known) faults.push_back(source + ": unknown key \"" + it.key() + "\" (the keys are " + keyList() + ")");
  }
  if (faults.empty()) return data;
  error.clear();
  for (const std::string& f : faults) error += (error.empty() ? "" : "\n") + f;
  return nullptr;
}

void registerLevelDataAssets(Assets& assets) {
  assets.registerKind(LevelData_gameMode::kAssetKind,
                      [](const std::filesystem::path& file, Assets& a, std::string& error) -> std::shared_ptr<void> {
                        const std::string source =
                            (a.root().filename() / std::filesystem::relative(file, a.root())).generic_string();
                        std::ifstream in(file, std::ios::binary);
                        if (!in) {
                          error = source + ": cannot be read";
                          return nullptr;
                        }
                        std::ostringstream text;
                        text << in.rdbuf();
                        return LevelData_gameMode::parse(text.str(), source, error);
                      });
}

}  // namespace vl
