#include "log.hpp"

#include <algorithm>

namespace vl {

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (echo_) std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", prefix, int(text.size()), text.data());
    std::fflush(file_);
  }
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

int Log::count(std::string_view text) const {
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool Log::openFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

}  // namespace vl
