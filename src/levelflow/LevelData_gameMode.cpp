/*
 * Turns a level's JSON targets into a LevelData_gameMode or an error text. The table kKeys ties
 * each key to its kind and the member it fills, and it drives the reading, the checks for missing
 * and unknown keys and the key list in messages. Text given to parse() and files loaded through
 * the registered kind pass through the same read(), so both follow the same rules. A single fault
 * is enough to return null instead of data.
 */
#include "levelflow/LevelData_gameMode.hpp"

#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/json/Json.hpp"

namespace vl {

namespace {

using Json = json::Value;

enum class Kind { Int, Float, Text };

struct Key {
  const char* name;
  Kind kind;
  void* (*member)(LevelData_gameMode&);
};

// Each member gets its own plain function, so members of different types fit one table as void*.
// The Kind beside it must match the member's type, because read() casts by Kind alone.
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
  std::string needed;
  switch (kind) {
    case Kind::Int: {
      int v;
      if (!json::readInt(j, v, needed) || v < 0 || v > 1'000'000) return false;
      *static_cast<int*>(out) = v;
      return true;
    }
    case Kind::Float: {
      float v;
      // The negated range also refuses NaN, for which both comparisons are false.
      if (!json::readFloat(j, v, needed) || !(v >= 0 && v <= 1e6f)) return false;
      *static_cast<float*>(out) = v;
      return true;
    }
    case Kind::Text:
      if (!j.isString()) return false;
      *static_cast<std::string*>(out) = j.text();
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

namespace {

std::shared_ptr<LevelData_gameMode> read(const json::Document& parsed, const std::string& source, std::string& error) {
  if (!parsed) {
    error = parsed.errors.front();
    return nullptr;
  }
  const Json& doc = *parsed.root;
  if (!doc.isObject()) {
    error = source + ": expected an object with the keys " + keyList();
    return nullptr;
  }
  // Faults are gathered instead of ending the read at the first, so one attempt reports them all,
  // one to a line.
  std::vector<std::string> faults;
  auto data = std::make_shared<LevelData_gameMode>();
  for (const Key& k : kKeys) {
    const Json* v = doc.find(k.name);
    if (!v)
      faults.push_back(json::message(source, k.name, std::string("is missing (") + expected(k.kind) + ")"));
    else if (!read(*v, k.kind, k.member(*data)))
      faults.push_back(json::message(source, v->path(), json::expected(expected(k.kind), *v)));
  }
  // Extra keys count as faults, which exposes misspellings: "die_hrad" in place of "die_hard"
  // gives one missing and one unknown key.
  for (const json::Member& m : doc.members()) {
    bool known = false;
    for (const Key& k : kKeys) known = known || m.key == k.name;
    if (!known) faults.push_back(source + ": unknown key \"" + m.key + "\" (the keys are " + keyList() + ")");
  }
  if (faults.empty()) return data;
  error.clear();
  for (const std::string& f : faults) error += (error.empty() ? "" : "\n") + f;
  return nullptr;
}

}  // namespace

std::shared_ptr<LevelData_gameMode> LevelData_gameMode::parse(std::string_view text, const std::string& source,
                                                              std::string& error) {
  return read(json::parse(text, source), source, error);
}

void registerLevelDataAssets(Assets& assets) {
  assets.registerKind(LevelData_gameMode::kAssetKind,
                      [](const std::filesystem::path& file, Assets& a, std::string& error) -> std::shared_ptr<void> {
                        const std::string source = a.displayName(file);
                        // The conversion to shared_ptr<void> keeps the original deleter, so the
                        // data is still destroyed as its real type.
                        return read(json::readFile(file, source), source, error);
                      });
}

}  // namespace vl
