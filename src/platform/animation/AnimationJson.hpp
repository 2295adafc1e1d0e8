#pragma once
// Internal to vl_animation: what clip and state-machine readers share on top
// of the JSON reader. The readers stop at the first fault (json::fail); the
// file's name goes in front where the file is read. Not for use outside this
// folder.

#include <memory>
#include <string>
#include <string_view>

#include "platform/json/Json.hpp"

namespace vl::anim_detail {

using Json = json::Value;
using json::fail;
using json::requireKnownKeys;

/// A number as messages write it ("0.5", not "0.5000000001").
std::string formatNumber(double v);

/// A number that fits a float, or a failure saying what `what` must be.
float number(const Json& j, std::string_view what);
/// A whole number that fits 32 bits.
int wholeNumber(const Json& j);
/// A non-empty string.
std::string name(const Json& j);

/// Runs read(top value) on a parsed file; the first fault as "<source>: <where>: <what>".
template <class Read>
std::string readDocument(const json::Document& doc, const std::string& source, Read&& read) {
  if (!doc) return doc.errors.front();
  try {
    read(*doc.root);
  } catch (const json::DataError& e) {
    return json::message(source, e.where, e.what);
  }
  return {};
}

}  // namespace vl::anim_detail
