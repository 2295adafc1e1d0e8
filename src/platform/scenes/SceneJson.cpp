/*
 * Converts Json values into the numbers, vectors, rotations and colours of scene files, and
 * fetches the Json of an asset file. The vector, rotation and colour readers return false on a
 * wrong shape and write their result only after the whole value has been read, so a failed read
 * keeps what was there before. They leave the error message to the caller, while readAssetJson
 * adds its own.
 */
#include <cfloat>
#include <cmath>

#include "SceneParsing.hpp"

namespace vl::scene_detail {

namespace {

// Needs exactly N numbers. A failure halfway leaves out partly filled, which is why the callers
// read into a local array first.
template <int N>
bool readFloats(const Json& j, float* out) {
  if (!j.isArray() || j.size() != N) return false;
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

bool readFloat(const Json& j, float& out) {
  std::string why;
  return json::readFloat(j, out, why);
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

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers from 0 to 1; alpha is 1 when left
// out. "#ff8000" gives 1, 128/255 (about 0.502) and 0.
bool readColor(const Json& j, Color& out) {
  if (j.isString()) {
    const std::string& s = j.text();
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
  if (!j.isArray() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!readFloat(j[i], c[i]) || c[i] < 0.f || c[i] > 1.f) return false;
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

std::unique_ptr<const Json> readAssetJson(const Assets& assets, const std::string& relative, const std::string& source,
                                          const char* missing, std::vector<std::string>& errors,
                                          std::filesystem::path* resolved) {
  std::string why;
  auto file = assets.resolve(relative, why);
  if (!file) {
    errors.push_back(source + ": " + why);
    return nullptr;
  }
  std::error_code ec;
  // The overload with an error code returns false on a file system error instead of throwing, so
  // such a path is reported as missing.
  if (!std::filesystem::is_regular_file(*file, ec)) {
    errors.push_back(source + ": " + missing);
    return nullptr;
  }
  // Set before the file is read, so the caller has the path even when the content turns out to be
  // bad.
  if (resolved) *resolved = *file;
  json::Document doc = json::readFile(*file, source);
  errors.insert(errors.end(), doc.errors.begin(), doc.errors.end());
  return std::move(doc.root);
}

}  // namespace vl::scene_detail
