#pragma once
// The engine log: information and error lines, echoed to stderr and a log
// file, and kept in memory so that tests and the headless dump can read them.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

enum class LogLevel { Info, Error };

/// One logged line.
struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  /// Every line logged since the start (or the last clear), oldest first.
  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  /// True when some line equals text exactly.
  bool contains(std::string_view text) const;
  /// Number of lines equal to text.
  int count(std::string_view text) const;

  /// Echo lines to stderr (on by default).
  void setEcho(bool on) { echo_ = on; }
  /// Append lines to this file too; returns false when it cannot be opened.
  bool openFile(const std::filesystem::path& file);

 private:
  std::vector<LogLine> lines_;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
};

}  // namespace vl
