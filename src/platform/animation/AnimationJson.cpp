#include "platform/animation/AnimationJson.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "platform/core/JsonNesting.hpp"

namespace vl::anim_detail {

namespace {

// The JSON parser recurses on nesting; clips and state machines need a
// handful of levels, so anything deeper is refused before it reaches it.
constexpr int kMaxNesting = 64;

std::string lineColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error while parsing object - unexpected '}'; expected string literal":
// only the part after the dash helps whoever fixes the file.
std::string syntaxDetail(const std::string& what) {
  std::string detail = what;
  if (auto dash = detail.find(" - "); dash != std::string::npos)
    detail = detail.substr(dash + 3);
  else if (auto b = detail.find("] "); b != std::string::npos)
    detail = detail.substr(b + 2);
  return detail;
}

}  // namespace

bool parseStrict(std::string_view text, const std::string& source, Json& out, std::string& error) {
  if (!jsonNestingWithin(text, kMaxNesting)) {
    error = source + ": nested more than " + std::to_string(kMaxNesting) + " levels of arrays and objects deep";
    return false;
  }
  // The parser keeps the last of two equal keys without a word; a key set per
  // open object catches them.
  std::vector<std::set<std::string>> open;
  std::string duplicate;
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty()) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!open.back().insert(key).second && duplicate.empty()) duplicate = key;
    }
    return true;
  };
  try {
    out = Json::parse(std::string(text), watch);
  } catch (const Json::parse_error& e) {
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    error = source + ":" + lineColumn(text, at) + ": JSON syntax error: " + syntaxDetail(e.what());
    return false;
  }
  if (!duplicate.empty()) {
    error = source + ": the key \"" + duplicate + "\" appears twice in one object; each key may appear only once";
    return false;
  }
  return true;
}

bool readText(const std::filesystem::path& file, const std::string& source, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = source + ": cannot be opened";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = source + ": cannot be read";
    return false;
  }
  return true;
}

std::string displayName(const Assets& assets, const std::filesystem::path& file) {
  const std::filesystem::path& root = assets.root();
  std::filesystem::path rel = file.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return file.string();
  std::string folder = root.filename().string();
  if (folder.empty()) folder = root.parent_path().filename().string();
  return folder.empty() ? rel.generic_string() : folder + "/" + rel.generic_string();
}

void requireKnownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    if (ok) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    fail(where, "unknown key \"" + key + "\" (expected " + list + ")");
  }
}

std::string quote(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string formatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

double number(const Json& j, const std::string& where, std::string_view what) {
  if (!j.is_number()) fail(where, "expected " + std::string(what) + ", got " + quote(j));
  const double v = j.get<double>();
  if (!std::isfinite(v)) fail(where, "expected " + std::string(what) + ", got " + quote(j));
  return v;
}

std::string name(const Json& j, const std::string& where) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    fail(where, "expected a non-empty string, got " + quote(j));
  return j.get<std::string>();
}

}  // namespace vl::anim_detail
