#pragma once
// A throw-away folder for a test, made with a name of its own (tests run side
// by side) and removed with everything in it at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vl::test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "vl-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  /// Writes a file (and the folders it needs) and returns where it is.
  std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) const {
    writeAt(path_ / relative, text);
    return path_ / relative;
  }
  static void writeAt(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vl::test
