#include "hazards/PEDestoryTimed.hpp"

namespace vl {

void PEDestoryTimed::start() {}

}  // namespace vl
