#pragma once
// JSON parsers recurse once per nested array or object; asset files are
// checked against a nesting limit with this scan before they are parsed.

#include <string_view>

namespace vl {

/// True when no array or object in the JSON text nests deeper than limit
/// (strings, with their escapes, are skipped).
bool jsonNestingWithin(std::string_view text, int limit);

}  // namespace vl
