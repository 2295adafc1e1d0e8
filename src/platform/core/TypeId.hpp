#pragma once
// Compact numbers for C++ types, handed out on first use and fixed for the
// run. Component lookups and scene systems compare these instead of casting
// or comparing type names.

#include <cstdint>

namespace vl {

/// A C++ type's number for this run: 1, 2, 3… in order of first use; 0 is no type.
using TypeId = std::uint32_t;

namespace detail {
TypeId nextTypeId();
}  // namespace detail

/// The number of T (the same in every file of the program).
template <class T>
TypeId typeIdOf() {
  static const TypeId id = detail::nextTypeId();
  return id;
}

}  // namespace vl
