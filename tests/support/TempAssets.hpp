#pragma once
// A throw-away asset folder for tests: a temporary folder named "assets" (so
// messages read "assets/…"), removed at the end.

#include "TempFolder.hpp"

namespace vl::test {

class TempAssets {
 public:
  TempAssets() : base_("vl-assets"), root_(base_ / "assets") { std::filesystem::create_directories(root_); }

  const std::filesystem::path& root() const { return root_; }
  /// The folder that holds the asset folder (outside it).
  const std::filesystem::path& base() const { return base_.path(); }
  void write(const std::string& relative, const std::string& text) const { writeAt(root_ / relative, text); }
  static void writeAt(const std::filesystem::path& file, const std::string& text) { TempFolder::writeAt(file, text); }

 private:
  TempFolder base_;
  std::filesystem::path root_;
};

}  // namespace vl::test
