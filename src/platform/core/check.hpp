#pragma once
// Programmer mistakes assert through one handler, which tests can replace to
// catch them. Bad data never asserts: it gets a message naming what is wrong.

#include <functional>
#include <string>

namespace vl {

using CheckHandler = std::function<void(const char* file, int line, const std::string& message)>;

/// Replace the handler (the default prints and aborts); returns the old one.
CheckHandler setCheckHandler(CheckHandler handler);
[[noreturn]] void checkFailed(const char* file, int line, const std::string& message);

}  // namespace vl

#define VL_CHECK(cond, msg)                                    \
  do {                                                         \
    if (!(cond)) ::vl::checkFailed(__FILE__, __LINE__, (msg)); \
  } while (0)
