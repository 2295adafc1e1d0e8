#pragma once
// What the hazard tests share: the error lines of a log.

#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace vl::test {

inline std::vector<std::string> errorLines(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

}  // namespace vl::test
