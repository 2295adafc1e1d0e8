#pragma once
// The engine log: information and error lines, echoed to stderr and a log
// file, and kept in memory so that tests and the headless dump can read them.
// Some components log a line every frame, so neither may grow without bound:
// the file is rotated at a size (the full file becomes "<name>.1", replacing
// the older one) and memory keeps the latest lines.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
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

/// Lines may be written from any thread (the window's start opens the sound
/// device and reads the first scene on workers); lines() is for reading when
/// no other thread writes.
class Log {
 public:
  /// Size at which the log file is rotated: 1 MiB.
  static constexpr std::uint64_t kDefaultFileCap = 1u << 20;
  /// Lines kept in memory; the oldest go first.
  static constexpr std::size_t kMemoryLines = 100'000;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  /// The lines logged since the start (or the last clear), oldest first; at
  /// most the latest kMemoryLines (and never fewer than 90% of them once full).
  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
  }
  /// True when some line equals text exactly.
  bool contains(std::string_view text) const;
  /// Number of lines equal to text.
  int count(std::string_view text) const;

  /// Echo lines to stderr (on by default).
  void setEcho(bool on) { echo_ = on; }
  /// Append lines to this file too; returns false when it cannot be opened.
  /// When a line would take the file past `capBytes`, the file is renamed to
  /// "<file>.1" (one old file is kept) and a new one begun.
  bool openFile(const std::filesystem::path& file, std::uint64_t capBytes = kDefaultFileCap);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::uint64_t cap_ = kDefaultFileCap;
  std::uint64_t written_ = 0;  // bytes in the current file

  void rotate();
};

}  // namespace vl
