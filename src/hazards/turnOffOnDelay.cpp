/*
 * Hides its object through one delayed call scheduled from start.
 */
#include "hazards/turnOffOnDelay.hpp"

namespace vl {

namespace {

constexpr float kDelaySeconds = 2;

}  // namespace

// The string must stay the same as the op name in reflect.
void turnOffOnDelay::start() { invoke("turnOffAfterDelay", kDelaySeconds); }

void turnOffOnDelay::turnOffAfterDelay() { object().setActive(false); }

void turnOffOnDelay::reflect(TypeBuilder<turnOffOnDelay>& t) {
  t.op("turnOffAfterDelay", &turnOffOnDelay::turnOffAfterDelay);
}

}  // namespace vl
