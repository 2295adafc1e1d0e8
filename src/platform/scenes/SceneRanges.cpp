/*
 * Brings field values inside their field's range and words a message for each one that did not
 * fit. fitToRange hands a single value, or each item of a list in turn, to fitOne, which spreads
 * it into floats, tests each number, then either writes corrected numbers back or sets `off`.
 * Values are edited in place, so the caller's Value already holds the result on return.
 */
#include <charconv>
#include <cmath>

#include "SceneParsing.hpp"

namespace vl::scene_detail {

namespace {

std::string number(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::string numbers(const float* v, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + number(v[i]);
  return s + "]";
}

// The numbers of one value (a number or a vector) as floats, and back.
int unpack(const Value& v, float* out) {
  if (v.is<float>()) return out[0] = v.as<float>(), 1;
  if (v.is<int>()) return out[0] = float(v.as<int>()), 1;
  if (v.is<Vec2>()) return out[0] = v.as<Vec2>().x, out[1] = v.as<Vec2>().y, 2;
  if (v.is<Vec3>()) return out[0] = v.as<Vec3>().x, out[1] = v.as<Vec3>().y, out[2] = v.as<Vec3>().z, 3;
  return 0;
}

void pack(Value& v, const float* in) {
  if (v.is<float>()) v = in[0];
  if (v.is<int>()) v = int(in[0]);
  if (v.is<Vec2>()) v = Vec2(in[0], in[1]);
  if (v.is<Vec3>()) v = Vec3(in[0], in[1], in[2]);
}

// One value against the range: nothing when it fits, else the message; the
// value becomes the nearest valid one, or `off` is set when there is none.
std::optional<std::string> fitOne(const Range& range, Value& v, const std::string& component, bool& off) {
  float n[3];
  // A value holding no number gives count 0, skips the loop and passes as fitting.
  const int count = unpack(v, n);
  bool fits = true, nearest = true;
  float fixed[3];
  for (int i = 0; i < count; ++i) {
    fits = fits && range.contains(n[i]);
    std::optional<double> to = range.nearest(n[i]);
    nearest = nearest && to.has_value();
    fixed[i] = to ? float(*to) : n[i];
  }
  if (fits) return std::nullopt;
  const std::string what = count > 1 ? "numbers " : v.is<int>() ? "a whole number " : "a number ";
  // Built before pack() changes v, since an int's text is read from v itself.
  const std::string got = count > 1 ? numbers(n, count) : v.is<int>() ? std::to_string(v.as<int>()) : number(n[0]);
  std::string fix;
  // A vector is corrected only when each component has a nearest value: with closed bounds 0 and
  // 1, (2, 0.5) becomes (1, 0.5), reported as one problem.
  if (nearest) {
    pack(v, fixed);
    fix = "the game uses " + (count > 1     ? numbers(fixed, count)
                              : v.is<int>() ? std::to_string(v.as<int>())
                                            : number(fixed[0]));
  } else {
    off = true;
    fix = "the game leaves the " + component + " off";
  }
  const bool orMore = !range.minOpen && !std::isfinite(range.max);  // "a number of 0 or more"
  return "expected " + what + (orMore ? "of " : "") + range.text() + ", got " + got + " (" + fix + ")";
}

}  // namespace

// `off` is only ever set to true here, never cleared, so the caller must initialise it.
std::vector<RangeProblem> fitToRange(const FieldInfo& f, Value& v, const std::string& component, bool& off) {
  std::vector<RangeProblem> out;
  if (!f.range.bounded()) return out;
  if (auto* list = std::get_if<ValueList>(&v)) {
    for (std::size_t i = 0; i < list->items.size(); ++i)
      if (auto m = fitOne(f.range, list->items[i], component, off)) out.push_back({"[" + std::to_string(i) + "]", *m});
  } else if (auto m = fitOne(f.range, v, component, off)) {
    out.push_back({"", *m});
  }
  return out;
}

}  // namespace vl::scene_detail
