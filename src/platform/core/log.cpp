/*
 * Keeps recent lines in memory for count() and contains(), and copies each to stderr and to a
 * size-capped file when those are on. write() does this under the mutex and calls rotate() first
 * when a line would pass the cap.
 */
#include "log.hpp"

#include <algorithm>
#include <string>

namespace vl {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  const std::lock_guard lock(mutex_);
  // Dropping a tenth at once keeps the cost of a line constant on average.
  if (lines_.size() >= kMemoryLines) lines_.erase(lines_.begin(), lines_.begin() + kMemoryLines / 10);
  lines_.push_back({level, std::string(text)});
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (echo_) std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
  if (file_) {
    const std::uint64_t bytes = std::char_traits<char>::length(prefix) + text.size() + 1;
    // An empty file takes even a line longer than the cap, since rotating would gain nothing.
    if (written_ > 0 && written_ + bytes > cap_) rotate();
    // rotate() leaves file_ null when reopening fails; file output then stops until openFile()
    // succeeds.
    if (!file_) return;
    std::fprintf(file_, "%s%.*s\n", prefix, int(text.size()), text.data());
    std::fflush(file_);
    written_ += bytes;
  }
}

void Log::rotate() {
  std::fclose(file_);
  std::error_code ec;
  std::filesystem::path old = path_;
  old += ".1";
  std::filesystem::rename(path_, old, ec);
  // A file that cannot be moved aside is begun again rather than left to grow.
  file_ = std::fopen(path_.c_str(), "w");
  written_ = 0;
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

int Log::count(std::string_view text) const {
  const std::lock_guard lock(mutex_);
  // Matches whole lines, without the "error: " prefix, which is not stored.
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool Log::openFile(const std::filesystem::path& file, std::uint64_t capBytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  // The old file closes only once the new one is open, so a failed call leaves logging as it was.
  if (file_) std::fclose(file_);
  file_ = f;
  path_ = file;
  cap_ = capBytes > 0 ? capBytes : kDefaultFileCap;
  const auto size = std::filesystem::file_size(file, ec);
  written_ = ec ? 0 : std::uint64_t(size);
  return true;
}

}  // namespace vl
