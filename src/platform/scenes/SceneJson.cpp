#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "SceneParsing.hpp"

namespace vl::scene_detail {

namespace {

struct TextPosition {
  std::size_t line = 1, column = 1;
};

TextPosition positionOf(const std::string& text, std::size_t offset) {
  TextPosition p;
  offset = std::min(offset, text.size());
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::string at(const std::string& source, const std::string& text, std::size_t offset) {
  TextPosition p = positionOf(text, offset);
  return source + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": ";
}

struct Key {
  std::string_view text;
  std::size_t offset;
};

// The JSON parser recurses and keeps the last of two equal keys without a
// word, so depth and duplicate keys are checked by a scan of our own first.
// It only tracks brackets, strings and keys; syntax is the parser's job.
struct PreScan {
  std::size_t tooDeepAt = std::string::npos;
  std::vector<Key> duplicates;
};

PreScan preScan(const std::string& text) {
  PreScan out;
  std::vector<char> stack;
  std::vector<std::size_t> keyStart;  // per open object: where its keys begin in `keys`
  std::vector<Key> keys;
  bool expectKey = false;
  auto closeObject = [&] {
    std::vector<Key> level(keys.begin() + std::ptrdiff_t(keyStart.back()), keys.end());
    std::stable_sort(level.begin(), level.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
    for (std::size_t i = 1; i < level.size(); ++i)
      if (level[i].text == level[i - 1].text) out.duplicates.push_back(level[i]);
    keys.resize(keyStart.back());
    keyStart.pop_back();
  };
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      if (expectKey && !stack.empty() && stack.back() == '{')
        keys.push_back({std::string_view(text).substr(i + 1, std::min(j, n) - i - 1), i});
      expectKey = false;
      i = j;
    } else if (c == '{' || c == '[') {
      stack.push_back(c);
      if (int(stack.size()) > kMaxJsonDepth) {
        out.tooDeepAt = i;
        return out;
      }
      if (c == '{') keyStart.push_back(keys.size());
      expectKey = c == '{';
    } else if (c == '}' || c == ']') {
      if (stack.empty()) continue;
      if (stack.back() == '{') closeObject();
      stack.pop_back();
      expectKey = false;
    } else if (c == ',') {
      expectKey = !stack.empty() && stack.back() == '{';
    }
  }
  while (!keyStart.empty()) closeObject();
  std::sort(out.duplicates.begin(), out.duplicates.end(),
            [](const Key& a, const Key& b) { return a.offset < b.offset; });
  return out;
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error while parsing object - unexpected '}'; expected string literal"
std::string syntaxMessage(const std::string& source, const std::string& text, const Json::parse_error& e) {
  std::string what = e.what();
  std::size_t line = 0, column = 0;
  std::string detail = what;
  if (auto p = what.find("at line ");
      p != std::string::npos && std::sscanf(what.c_str() + p, "at line %zu, column %zu", &line, &column) == 2) {
    if (auto colon = what.find(": ", p); colon != std::string::npos) detail = what.substr(colon + 2);
  } else {
    TextPosition pos = positionOf(text, e.byte > 0 ? e.byte - 1 : 0);
    line = pos.line;
    column = pos.column;
    if (auto b = what.find("] "); b != std::string::npos) detail = what.substr(b + 2);
  }
  if (auto dash = detail.find(" - "); detail.rfind("syntax error", 0) == 0 && dash != std::string::npos)
    detail = detail.substr(dash + 3);
  return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": JSON syntax error: " + detail;
}

template <int N>
bool readFloats(const Json& j, float* out) {
  if (!j.is_array() || j.size() != N) return false;
  for (int i = 0; i < N; ++i)
    if (!readFloat(j[std::size_t(i)], out[i])) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool parseJsonText(const std::string& text, const std::string& source, Json& out, std::vector<std::string>& errors) {
  PreScan scan = preScan(text);
  if (scan.tooDeepAt != std::string::npos) {
    errors.push_back(at(source, text, scan.tooDeepAt) + "JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels of arrays and objects");
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const Json::parse_error& e) {
    errors.push_back(syntaxMessage(source, text, e));
    return false;
  } catch (const Json::exception& e) {
    errors.push_back(source + ": JSON error: " + e.what());
    return false;
  }
  for (const Key& k : scan.duplicates)
    errors.push_back(at(source, text, k.offset) + "duplicate key \"" + std::string(k.text) +
                     "\" (only one value per key is allowed)");
  return scan.duplicates.empty();
}

bool readJsonFile(const std::filesystem::path& file, const std::string& source, Json& out,
                  std::vector<std::string>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(source + ": cannot read the file");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    errors.push_back(source + ": cannot read the file");
    return false;
  }
  return parseJsonText(text.str(), source, out, errors);
}

std::string quote(const Json& j) {
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  constexpr std::size_t kMax = 60;
  if (s.size() > kMax) s = s.substr(0, kMax) + "…";
  return s;
}

bool readFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
  out = float(d);
  return true;
}

bool readVec2(const Json& j, Vec2& out) {
  float v[2];
  if (!readFloats<2>(j, v)) return false;
  out = Vec2(v[0], v[1]);
  return true;
}

bool readVec3(const Json& j, Vec3& out) {
  float v[3];
  if (!readFloats<3>(j, v)) return false;
  out = Vec3(v[0], v[1], v[2]);
  return true;
}

bool readEuler(const Json& j, Quat& out) {
  Vec3 deg;
  if (!readVec3(j, deg)) return false;
  out = quatFromEuler(deg);
  return true;
}

bool readColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[k] = float(hi * 16 + lo) / 255.f;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!readFloat(j[i], c[i]) || c[i] < 0.f || c[i] > 1.f) return false;
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

std::optional<std::filesystem::path> readAssetJson(const Assets& assets, const std::string& relative,
                                                   const std::string& source, const char* missing, Json& out,
                                                   std::vector<std::string>& errors) {
  std::string why;
  auto file = assets.resolve(relative, why);
  if (!file) {
    errors.push_back(source + ": " + why);
    return std::nullopt;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*file, ec)) {
    errors.push_back(source + ": " + missing);
    return std::nullopt;
  }
  if (!readJsonFile(*file, source, out, errors)) return std::nullopt;
  return file;
}

}  // namespace vl::scene_detail
