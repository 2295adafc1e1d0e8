/*
 * Atomic counter behind typeIdOf(), incremented before it returns, so numbering starts at 1.
 */
#include "TypeId.hpp"

#include <atomic>

namespace vl::detail {

TypeId nextTypeId() {
  static std::atomic<TypeId> last{0};
  return ++last;
}

}  // namespace vl::detail
