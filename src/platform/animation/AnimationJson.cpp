/*
 * Number and name readers that either return a checked value or stop the whole read through fail.
 */
#include "platform/animation/AnimationJson.hpp"

#include <sstream>

namespace vl::anim_detail {

std::string formatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

float number(const Json& j, std::string_view what) {
  float v;
  std::string needed;
  // A number that was refused reports what readFloat needed; any other kind of value gets the
  // caller's own wording.
  if (!json::readFloat(j, v, needed)) fail(j, json::expected(j.isNumber() ? needed : std::string(what), j));
  return v;
}

int wholeNumber(const Json& j) {
  int v;
  std::string needed;
  if (!json::readInt(j, v, needed)) fail(j, json::expected(needed, j));
  return v;
}

std::string name(const Json& j) {
  if (!j.isString() || j.text().empty()) fail(j, json::expected("a non-empty string", j));
  return j.text();
}

}  // namespace vl::anim_detail
