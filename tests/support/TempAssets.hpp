#pragma once
// A throw-away asset folder for tests: a temporary folder named "assets" (so
// messages read "assets/…"), removed at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vl::test {

class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-assets-XXXXXX").string();
    base_ = mkdtemp(pattern.data());
    root_ = base_ / "assets";
    std::filesystem::create_directories(root_);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  /// The folder that holds the asset folder (outside it).
  const std::filesystem::path& base() const { return base_; }
  void write(const std::string& relative, const std::string& text) const { writeAt(root_ / relative, text); }
  static void writeAt(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path base_, root_;
};

}  // namespace vl::test
