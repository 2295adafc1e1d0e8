#include "check.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vl {

namespace {
CheckHandler& handler() {
  static CheckHandler h;
  return h;
}
CaughtChecks caught;
}  // namespace

const CaughtChecks& caughtChecks() { return caught; }

CheckHandler setCheckHandler(CheckHandler h) {
  CheckHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

void checkFailed(const char* file, int line, const std::string& message) {
  if (ComponentCallScope::active()) {
    ++caught.count;
    caught.last = message;
    throw ComponentFault("check failed: " + message + " (" + std::filesystem::path(file).filename().string() + ":" +
                             std::to_string(line) + ")",
                         false);
  }
  if (handler()) handler()(file, line, message);
  // A handler that returns (a test's) gets an exception so control cannot fall
  // back into the broken state.
  if (handler()) throw std::logic_error(message);
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
  std::abort();
}

}  // namespace vl
