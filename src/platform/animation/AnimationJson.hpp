#pragma once
// Internal to vl_animation: strict JSON reading for clip and state-machine
// files, and the error type their readers throw. Not for use outside this folder.

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Asset.hpp"

namespace vl::anim_detail {

using Json = nlohmann::json;

/// Bad data at a place in a file ("states[2].transitions[0]"); caught by the
/// file reader, which puts the file name in front.
struct DataError {
  std::string where;
  std::string what;
};

[[noreturn]] inline void fail(const std::string& where, const std::string& what) { throw DataError{where, what}; }

/// Parses text with a nesting limit and refuses duplicate keys; false, with a
/// message "source:line:col: ..." or "source: ...", when it is not sound.
bool parseStrict(std::string_view text, const std::string& source, Json& out, std::string& error);

/// Reads a whole file; false, with a message naming it, when it cannot be read.
bool readText(const std::filesystem::path& file, const std::string& source, std::string& text, std::string& error);

/// The name messages give an asset file: the asset folder's name and the path
/// below it ("assets/animations/Door.anim.json").
std::string displayName(const Assets& assets, const std::filesystem::path& file);

/// "a.b", "a[3]": places inside a file.
inline std::string member(const std::string& where, std::string_view key) {
  return where.empty() ? std::string(key) : where + "." + std::string(key);
}
inline std::string item(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

/// Fails on a key of `object` that is not among `known`, listing the known ones.
void requireKnownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where);

/// A JSON value as a message quotes it, shortened when long.
std::string quote(const Json& j);

/// A number as messages write it ("0.5", not "0.5000000001").
std::string formatNumber(double v);

/// A finite number, or a failure saying what `what` must be.
double number(const Json& j, const std::string& where, std::string_view what);
/// A non-empty string.
std::string name(const Json& j, const std::string& where);

}  // namespace vl::anim_detail
